// SPDX-License-Identifier: Apache-2.0
#pragma once
// A transition being performed: its storyboard identifier (empty for one triggered by a widget
// without identifier), the screen it starts from and the one it leads to. Handed to the source's
// prepare() before the destination loads.

#include <QString>

#include <utility>

class ViewController;

class Segue {
public:
    Segue(QString identifier, ViewController* source, ViewController* destination)
        : identifier_(std::move(identifier)), source_(source), destination_(destination) {}

    const QString& identifier() const { return identifier_; }
    ViewController* source() const { return source_; }
    ViewController* destination() const { return destination_; }

private:
    QString identifier_;
    ViewController* source_;
    ViewController* destination_;
};
