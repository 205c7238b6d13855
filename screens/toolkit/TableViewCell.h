// SPDX-License-Identifier: Apache-2.0
#pragma once
// The content of one table row: a main text and a detail text under it (subtitle style).
// Cells are plain objects handed out by TableView::dequeueReusableCell and drawn by the table;
// no widget is created per row.

#include <QString>

#include <utility>

class CellLabel {
public:
    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

private:
    QString text_;
};

class TableViewCell {
public:
    explicit TableViewCell(QString reuseIdentifier)
        : reuseIdentifier_(std::move(reuseIdentifier)) {}

    CellLabel* textLabel() { return &textLabel_; }
    CellLabel* detailTextLabel() { return &detailTextLabel_; }
    const QString& reuseIdentifier() const { return reuseIdentifier_; }

    // Back to an empty cell, as a dequeued cell must be.
    void prepareForReuse() {
        textLabel_.setText({});
        detailTextLabel_.setText({});
    }

private:
    QString reuseIdentifier_;
    CellLabel textLabel_;
    CellLabel detailTextLabel_;
};
