// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small demonstration screens for the toolkit tests (scenes of layouts/Toolkit.storyboard). Each
// writes what happens to it into eventLog(), so tests can check the order of events.

#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/PickerViewDataSource.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/ViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <memory>

// Declares the controllers that the toolkit tests drive, with public fields through which a test
// sets up a screen or reads back what it did. FirstDemoController does the most: it is the data
// source and delegate of its own picker, fed from pickerRows, and it hands messageForNext to a
// SecondDemoController. A forward declaration of the storyboard is enough here, because only a
// shared_ptr to it is returned.
class Storyboard;

QStringList& eventLog();
std::shared_ptr<Storyboard> toolkitStoryboard();

class FirstDemoController : public ViewController,
                            public PickerViewDataSource,
                            public PickerViewDelegate {
    Q_OBJECT

public:
    // An outlet can stay empty when the scene uses another layout, so viewDidLoad tests the picker
    // before using it.
    Outlet<QLineEdit> nameField{this, "nameField"};
    Outlet<SegmentedControl> segmentedControl{this, "segmentedControl"};
    Outlet<Stepper> stepper{this, "stepper"};
    Outlet<PickerView> picker{this, "picker"};
    Outlet<TableView> table{this, "table"};

    QString messageForNext = QStringLiteral("desde la primera");
    // Called at the end of each viewWillAppear, when set.
    std::function<void()> whileAppearing;
    QStringList pickerRows;
    // Grows by one each time the row count is asked for, and nothing in the class resets it, so
    // compare it with an earlier reading.
    int pickerRowQueries = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;
    void touchesBegan() override;

    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override {
        ++pickerRowQueries;
        return static_cast<int>(pickerRows.size());
    }
    // value() returns an empty string for a row out of range, where indexing would not be allowed:
    // with three rows, row 3 gives "".
    QString titleForRow(PickerView&, int row, int) override { return pickerRows.value(row); }

public slots:
    void goTapped();
    void segmentChanged();
    void stepperChanged();
    void editTapped();
};

class SecondDemoController : public ViewController {
    Q_OBJECT

public:
    Outlet<QLabel> messageLabel{this, "messageLabel"};
    // Read once, in viewDidLoad; a value set after that does not reach the label.
    QString message;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

public slots:
    void closeTapped();
};

class MenuDemoController : public ViewController {
    Q_OBJECT

public:
    void viewWillAppear(bool animated) override;

public slots:
    void closeTapped();
};

class PopupDemoController : public ViewController {
    Q_OBJECT

public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

public slots:
    void doneTapped();
};
