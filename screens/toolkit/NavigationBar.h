// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bar on top of a navigation stack: back button (or a left button), title, right button,
// showing the navigation item of the screen on top.

#include <QPointer>
#include <QWidget>

class NavigationItem;
class QLabel;
class QPushButton;

class NavigationBar : public QWidget {
    Q_OBJECT

public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // Shows the item (followed as it changes); canGoBack tells whether a back button is possible.
    void showItem(NavigationItem* item, bool canGoBack);

    QPushButton* backButton() const { return back_; }
    QPushButton* leftButton() const { return left_; }
    QPushButton* rightButton() const { return right_; }
    QLabel* titleLabel() const { return title_; }

    QSize sizeHint() const override;

signals:
    void backTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void layoutContent();

    QPointer<NavigationItem> item_;
    QMetaObject::Connection itemConnection_;
    bool canGoBack_ = false;
    QPushButton* back_;
    QPushButton* left_;
    QPushButton* right_;
    QLabel* title_;
    QString fullTitle_;  // the title before it is cut to fit
};
