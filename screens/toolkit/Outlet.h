// SPDX-License-Identifier: Apache-2.0
#pragma once
// A screen's reference to a widget of its layout, bound by object name when the layout loads
// (before viewDidLoad). Declared as a member with the widget's name:
//
//   Outlet<QLineEdit> usernameField{this, "usernameField"};
//
// It is weak (a QPointer): it reads as nullptr once the widget is gone. A name missing from the
// layout is reported when the layout loads: a warning, and an entry in
// ViewController::layoutProblems(), which the storyboard test checks for every scene.

#include <QPointer>
#include <QWidget>

class ViewController;

class OutletBase {
public:
    OutletBase(ViewController* owner, const char* name);
    OutletBase(const OutletBase&) = delete;
    OutletBase& operator=(const OutletBase&) = delete;
    virtual ~OutletBase() = default;

    const char* name() const { return name_; }
    virtual bool bind(QWidget* view) = 0;

private:
    const char* name_;
};

template <class T>
class Outlet : public OutletBase {
public:
    Outlet(ViewController* owner, const char* name) : OutletBase(owner, name) {}

    T* get() const { return widget_.data(); }
    operator T*() const { return widget_.data(); }
    T* operator->() const { return widget_.data(); }

    bool bind(QWidget* view) override {
        widget_ = view->findChild<T*>(QString::fromLatin1(name()));
        return !widget_.isNull();
    }

private:
    QPointer<T> widget_;
};
