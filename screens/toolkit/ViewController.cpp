// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/ViewController.h"

#include "screens/toolkit/AlertController.h"
#include "screens/toolkit/CompiledLayouts.h"
#include "screens/toolkit/EditWatch.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/StaticCellsDataSource.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/Window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QtGlobal>

#include <limits>

// Takes a screen from its storyboard scene through loading, presenting and dismissal. attachScene
// comes first; loadViewIfNeeded then builds the layout, binds the registered outlets, connects
// actions, segues and static cells, and ends with viewDidLoad. Names that cannot be resolved while
// loading are collected as layout problems, and loading goes on. Screens shown over one another
// are linked both ways by presented_ and presenting_, which present sets and dismiss clears.
OutletBase::OutletBase(ViewController* owner, const char* name) : name_(name) {
    owner->registerOutlet(this);
}

ViewController::ViewController(QWidget* parent)
    : QWidget(parent), navigationItem_(new NavigationItem(this)) {
    // A QWidget subclass paints a style sheet's background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
}

// Defined here because the header only declares StaticCellsDataSource, and its unique_ptr needs
// the complete type to delete it.
ViewController::~ViewController() = default;

void ViewController::viewWillAppear(bool) {}

void ViewController::prepare(Segue&, QObject*) {}

namespace {
// The one returnKey value that stands for the navigation item's button and not for a button of the
// layout.
const QString kRightBarButton = QStringLiteral("rightBarButton");
}  // namespace

bool ViewController::returnKeyPressed() {
    if (!scene_ || scene_->returnKey.isEmpty()) return false;
    if (scene_->returnKey == kRightBarButton) {
        const std::optional<BarButtonItem>& item = navigationItem_->rightBarButtonItem();
        if (!item) return false;
        item->trigger();
        return true;
    }
    auto* button = findChild<QAbstractButton*>(scene_->returnKey);
    // isVisibleTo also catches a button inside a hidden container. A hidden or disabled button
    // counts as a key press not handled.
    if (!button || !button->isVisibleTo(this) || !button->isEnabled()) return false;
    button->click();
    return true;
}

bool ViewController::escapeKeyPressed() {
    // A presented screen is closed before any navigation stack is considered.
    if (presenting_) {
        leaveDiscardingChanges([this] { dismiss(true); });
        return true;
    }
    // Going back needs this screen on top and another below it; the first screen of a stack leaves
    // Escape unhandled.
    NavigationController* navigation = navigationController();
    if (!navigation || navigation->topViewController() != this ||
        navigation->viewControllers().size() < 2) {
        return false;
    }
    if (const std::optional<BarButtonItem>& left = navigationItem_->leftBarButtonItem()) {
        // The item is copied into the closure, which may run only after the question is answered,
        // when the navigation item could hold another button.
        leaveDiscardingChanges([left = *left] { left.trigger(); });
        return true;
    }
    if (navigationItem_->hidesBackButton()) return false;
    leaveDiscardingChanges([navigation] { navigation->popViewController(true); });
    return true;
}

void ViewController::confirmDiscardingChanges() {
    // The watch only sets the flag; clearing it is left to the form or to the user's choice to
    // discard.
    editwatch::watch(this, [this] { unsavedChanges_ = true; });
}

void ViewController::leaveDiscardingChanges(const std::function<void()>& leave) {
    if (!unsavedChanges_) {
        leave();
        return;
    }
    auto* alert = new AlertController(QStringLiteral("¿Descartar los cambios?"), QString());
    // Beside a destructive button the cancelling one has the focus: Return and Escape both keep
    // the changes.
    alert->addAction({QStringLiteral("Descartar"), AlertAction::Style::destructive, [this, leave] {
                          // Cleared before leaving, so that a `leave` which comes through this
                          // method again does not ask a second time.
                          unsavedChanges_ = false;
                          leave();
                      }});
    alert->addAction({QStringLiteral("Seguir editando"), AlertAction::Style::cancel});
    // If this screen already presents something, present() drops the alert: `leave` does not run
    // and the changes stay.
    present(alert, true);
}

void ViewController::loadViewIfNeeded() {
    if (loaded_) return;
    // Set before the work starts, so a nested call, such as one from viewDidLoad, returns at once
    // and does not load twice.
    loaded_ = true;
    loadView();
    // The outlets need the widgets that loadView has just built, and viewDidLoad may rely on both
    // the outlets and the connections.
    for (OutletBase* outlet : outlets_) {
        if (!outlet->bind(this)) reportMissingOutlet(QString::fromLatin1(outlet->name()));
    }
    wireStoryboard();
    viewDidLoad();
}

void ViewController::loadView() {
    if (!scene_ || scene_->layout.isEmpty() || !storyboard_) return;
    QString error;
    QWidget* content = CompiledLayouts::build(storyboard_->layoutPath(*scene_), this, &error);
    if (!content) {
        addLayoutProblem(error);
        return;
    }
    // A text field holds the whole of what the backend has: past Qt's default of 32767
    // characters the field would cut it, and saving the form would store it cut.
    for (QLineEdit* field : content->findChildren<QLineEdit*>()) {
        // The line edit inside a spin box or date field belongs to that widget and keeps its own
        // limit.
        if (!qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            field->setMaxLength(std::numeric_limits<int>::max());
    }
    // Labels show texts as written, such as a client's or an item's name, never as markup.
    for (QLabel* label : content->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void ViewController::addLayoutProblem(const QString& problem) {
    layoutProblems_.append(problem);
    qWarning("%s: %s", metaObject()->className(), qPrintable(problem));
}

void ViewController::reportMissingOutlet(const QString& name) {
    addLayoutProblem(QStringLiteral("outlet %1 is not in the layout").arg(name));
}

void ViewController::attachScene(std::shared_ptr<const Storyboard> storyboard,
                                 const StoryboardScene* scene) {
    // This has to happen before loading: without a scene, loadView and wireStoryboard do nothing.
    storyboard_ = std::move(storyboard);
    scene_ = scene;
    if (!scene_) return;
    navigationItem_->setTitle(scene_->title);
    presentationStyle_ = scene_->presentation;
    // The action is passed on by name only; wireStoryboard reports it if the class has no such
    // method.
    const auto barButton = [this](const StoryboardBarButton& button) {
        return BarButtonItem(button.title, BarButtonItem::Style::plain, this,
                             button.action.toLatin1());
    };
    if (scene_->leftBarButton)
        navigationItem_->setLeftBarButtonItem(barButton(*scene_->leftBarButton));
    if (scene_->rightBarButton)
        navigationItem_->setRightBarButtonItem(barButton(*scene_->rightBarButton));
}

void ViewController::wireStoryboard() {
    if (!scene_) return;
    for (const auto& [sender, slot] : scene_->actions) connectAction(sender, slot);
    // Looked up while loading, so a wrong name shows up before the key is pressed. The right bar
    // button is exempt because it is not part of the layout.
    if (!scene_->returnKey.isEmpty() && scene_->returnKey != kRightBarButton &&
        !findChild<QAbstractButton*>(scene_->returnKey)) {
        addLayoutProblem(
            QStringLiteral("return key button %1 is not in the layout").arg(scene_->returnKey));
    }
    for (const auto* button : {&scene_->leftBarButton, &scene_->rightBarButton}) {
        if (*button && metaObject()->indexOfMethod(
                           ((*button)->action + QStringLiteral("()")).toLatin1()) < 0) {
            addLayoutProblem(
                QStringLiteral("bar button action %1 is not a slot").arg((*button)->action));
        }
    }
    for (const StoryboardSegue& segue : scene_->segues) {
        // A segue without a trigger gets no button; performSegue can still run it by its
        // identifier.
        if (segue.trigger.isEmpty()) continue;
        auto* button = findChild<QAbstractButton*>(segue.trigger);
        if (!button) {
            addLayoutProblem(QStringLiteral("segue trigger %1 is not a button of the layout")
                                 .arg(segue.trigger));
            continue;
        }
        // The segue is captured by value, so the connection does not depend on the loop's
        // reference.
        connect(button, &QAbstractButton::clicked, this,
                [this, segue, button] { runSegue(segue, button); });
    }
    if (!scene_->staticCellsTable.isEmpty()) {
        auto* table = findChild<TableView*>(scene_->staticCellsTable);
        if (!table) {
            addLayoutProblem(QStringLiteral("static cells table %1 is not in the layout")
                                 .arg(scene_->staticCellsTable));
        } else {
            staticCells_ = std::make_unique<StaticCellsDataSource>(*this, scene_->staticSections);
            table->setDataSource(staticCells_.get());
            table->setDelegate(staticCells_.get());
            // Comes after both setters, because the table reads its counts and headers here.
            table->reloadData();
        }
    }
}

void ViewController::connectAction(const QString& senderName, const QString& slotName) {
    const QByteArray slot = slotName.toLatin1();
    // Methods are looked up by full signature: the name "save" is searched as "save()", so a
    // method that takes arguments does not match.
    if (metaObject()->indexOfMethod(slot + "()") < 0) {
        addLayoutProblem(QStringLiteral("action %1 is not a slot").arg(slotName));
        return;
    }
    QWidget* sender = findChild<QWidget*>(senderName);
    // The closure holds its own copy of the byte array, which keeps the name valid for each later
    // call.
    const auto invoke = [this, slot] { QMetaObject::invokeMethod(this, slot.constData()); };
    if (!sender) {
        // The sender's type decides which signal runs the slot; a widget of none of the types
        // below is reported.
        addLayoutProblem(QStringLiteral("action sender %1 is not in the layout").arg(senderName));
    } else if (auto* segmented = qobject_cast<SegmentedControl*>(sender)) {
        connect(segmented, &SegmentedControl::valueChanged, this, invoke);
    } else if (auto* stepper = qobject_cast<Stepper*>(sender)) {
        connect(stepper, &Stepper::valueChanged, this, invoke);
    } else if (auto* button = qobject_cast<QAbstractButton*>(sender)) {
        connect(button, &QAbstractButton::clicked, this, invoke);
    } else if (auto* dateEdit = qobject_cast<QDateTimeEdit*>(sender)) {
        // This signal also fires when code changes the date, so a date set in viewDidLoad already
        // runs the slot.
        connect(dateEdit, &QDateTimeEdit::dateTimeChanged, this, invoke);
    } else {
        addLayoutProblem(QStringLiteral("action sender %1 sends no action").arg(senderName));
    }
}

void ViewController::performSegue(const QString& identifier, QObject* sender) {
    if (scene_) {
        for (const StoryboardSegue& segue : scene_->segues) {
            // With duplicate identifiers the first segue in the scene's order wins.
            if (segue.identifier == identifier) {
                runSegue(segue, sender);
                return;
            }
        }
    }
    qWarning("%s: no segue with identifier %s", metaObject()->className(), qPrintable(identifier));
}

void ViewController::runSegue(const StoryboardSegue& segue, QObject* sender) {
    if (!storyboard_) return;
    ViewController* destination = storyboard_->instantiateViewController(segue.destination);
    if (!destination) {
        qWarning("%s: segue to %s: %s", metaObject()->className(), qPrintable(segue.destination),
                 qPrintable(storyboard_->unavailableReason(segue.destination)));
        return;
    }
    // The Segue lives on the stack, so prepare must not keep a pointer to it. It runs before the
    // destination is loaded: prepare can hand values over, but the destination's outlets are not
    // bound yet.
    Segue running(segue.identifier, this, destination);
    prepare(running, sender);
    if (segue.kind == StoryboardSegue::Kind::modal) {
        present(destination, true);
    } else if (NavigationController* navigation = navigationController()) {
        navigation->pushViewController(destination, true);
    } else {
        qWarning("%s: push segue outside a navigation stack", metaObject()->className());
        // Neither a stack nor a presenter has taken the destination, so it is freed here.
        delete destination;
    }
}

NavigationController* ViewController::navigationController() const { return navigationController_; }

const Storyboard* ViewController::storyboard() const { return storyboard_.get(); }

void ViewController::present(ViewController* viewControllerToPresent, bool animated) {
    if (!viewControllerToPresent) return;
    Window* window = qobject_cast<Window*>(this->window());
    // A screen being pushed loads before it is in the window: it presents over its stack's.
    if (!window && navigationController_)
        window = qobject_cast<Window*>(navigationController_->window());
    if (presented_ || !window) {
        qWarning("%s: cannot present %s: %s", metaObject()->className(),
                 viewControllerToPresent->metaObject()->className(),
                 presented_ ? "already presenting" : "not in a window");
        // Ownership passed to this method with the call, so a refused screen is disposed of here;
        // deleteLater keeps the caller's pointer usable until control returns to the event loop.
        viewControllerToPresent->deleteLater();
        return;
    }
    // Both links are set before loading, so the new screen's viewDidLoad can already see its
    // presenter, and another present() on this screen is refused. The window receives the screen
    // only after viewWillAppear has run.
    presented_ = viewControllerToPresent;
    viewControllerToPresent->presenting_ = this;
    viewControllerToPresent->loadViewIfNeeded();
    viewControllerToPresent->viewWillAppear(animated);
    window->addPresentation(viewControllerToPresent);
}

void ViewController::dismiss(bool animated) {
    // Suppose a list presents a form and the form presents an alert. dismiss() on the form closes
    // only the alert, while dismiss() on the list closes the form, after the alert above it.
    ViewController* closing = presented_ ? presented_.data() : this;
    ViewController* presenter = closing->presenting_;
    if (!presenter) return;
    if (closing->presented_) closing->dismiss(animated);  // what it presents goes first
    if (Window* window = qobject_cast<Window*>(closing->window()))
        window->removePresentation(closing);
    // Cleared before viewWillAppear runs below, so the presenter can present another screen from
    // there.
    presenter->presented_ = nullptr;
    closing->presenting_ = nullptr;
    const bool reappear = closing->presenterReappearsOnDismiss();
    // The closing screen may be the one running this code, as with Escape, so it must not be
    // destroyed at once.
    closing->deleteLater();
    if (reappear) presenter->viewWillAppear(animated);
}

void ViewController::refuseInput(QWidget* input, const QString& why) {
    if (!input || presented_) return;
    const auto mark = [input](bool refused, const QString& description) {
        input->setProperty("invalid", refused);
        input->setAccessibleDescription(description);
        // Style sheet rules that depend on a property are not evaluated again when it changes;
        // unpolish and polish force that.
        input->style()->unpolish(input);
        input->style()->polish(input);
    };
    mark(true, why);
    input->setFocus(Qt::OtherFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(input)) {
        // The handler needs its own connection to disconnect itself, but connect() returns it only
        // after the lambda is made, hence the shared holder. textEdited fires for the user's
        // typing and not for setText, so filling the field from code keeps the mark.
        auto typed = std::make_shared<QMetaObject::Connection>();
        *typed = connect(field, &QLineEdit::textEdited, this, [mark, typed] {
            mark(false, QString());
            disconnect(*typed);
        });
    }
}

bool ViewController::endEditing(bool) {
    // The window's focus widget, also while the window is not the active one.
    QWidget* focused = window()->focusWidget();
    // A widget is not its own ancestor, so focus on the screen itself does not count as editing.
    if (!focused || !isAncestorOf(focused)) return false;
    focused->clearFocus();
    return true;
}

void ViewController::mousePressEvent(QMouseEvent* event) {
    touchesBegan();
    // An accepted press goes no further; an ignored one would be passed on to the parent widget.
    event->accept();
}
