// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/Storyboard.h"

#include "screens/toolkit/CompiledLayouts.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/ViewControllerRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Turns a JSON storyboard into scene records and builds view controllers from them. load() reads
// each entry with readScene() and readSegue(), which note problems in a list and carry on, and
// files the scenes by identifier. instantiateViewController() asks unavailableReason() first and
// only then creates the controller by class name and attaches its scene. For a navigation scene
// both methods call themselves with the root scene. Controllers get a shared pointer to the
// storyboard, so it has to be owned by a shared_ptr, as load() returns it.
const QString kNavigationControllerClass = QStringLiteral("NavigationController");

// Reads a segue from any object that carries its keys, be it an entry of a scene's segues or a
// static cell. Absent strings come out empty; the scene identifier serves only the problem text.
StoryboardSegue readSegue(const QJsonObject& object, QStringList& problems, const QString& scene) {
    StoryboardSegue segue;
    segue.identifier = object.value(QStringLiteral("identifier")).toString();
    segue.trigger = object.value(QStringLiteral("trigger")).toString();
    segue.destination = object.value(QStringLiteral("destination")).toString();
    // A missing kind counts as push and is no problem. An unknown one is noted, and the segue
    // keeps its default, which is push as well.
    const QString kind = object.value(QStringLiteral("kind")).toString(QStringLiteral("push"));
    if (kind == QStringLiteral("modal")) {
        segue.kind = StoryboardSegue::Kind::modal;
    } else if (kind != QStringLiteral("push")) {
        problems.append(
            QStringLiteral("scene %1: segue kind %2 is neither push nor modal").arg(scene, kind));
    }
    return segue;
}

std::optional<StoryboardBarButton> readBarButton(const QJsonValue& value) {
    // Keeps an absent button apart from a blank one: no object gives nullopt, while {} gives a
    // button with an empty title and action.
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    return StoryboardBarButton{object.value(QStringLiteral("title")).toString(),
                               object.value(QStringLiteral("action")).toString()};
}

StoryboardScene readScene(const QJsonObject& object, QStringList& problems) {
    StoryboardScene scene;
    scene.identifier = object.value(QStringLiteral("identifier")).toString();
    scene.className = object.value(QStringLiteral("class")).toString();
    scene.layout = object.value(QStringLiteral("layout")).toString();
    scene.title = object.value(QStringLiteral("title")).toString();
    scene.rootScene = object.value(QStringLiteral("root")).toString();
    const QString presentation =
        object.value(QStringLiteral("presentation")).toString(QStringLiteral("fullScreen"));
    if (presentation == QStringLiteral("formSheet")) {
        scene.presentation = ModalPresentationStyle::formSheet;
    } else if (presentation != QStringLiteral("fullScreen")) {
        problems.append(QStringLiteral("scene %1: presentation %2 is unknown")
                            .arg(scene.identifier, presentation));
    }
    // The order of the file is kept. An entry that lacks a key still adds a pair, with an empty
    // string in that place.
    for (const QJsonValue action : object.value(QStringLiteral("actions")).toArray()) {
        scene.actions.emplace_back(action[QStringLiteral("sender")].toString(),
                                   action[QStringLiteral("action")].toString());
    }
    for (const QJsonValue segue : object.value(QStringLiteral("segues")).toArray()) {
        scene.segues.push_back(readSegue(segue.toObject(), problems, scene.identifier));
    }
    scene.leftBarButton = readBarButton(object.value(QStringLiteral("leftBarButton")));
    scene.rightBarButton = readBarButton(object.value(QStringLiteral("rightBarButton")));
    scene.returnKey = object.value(QStringLiteral("returnKey")).toString();
    const QJsonObject cells = object.value(QStringLiteral("staticCells")).toObject();
    scene.staticCellsTable = cells.value(QStringLiteral("table")).toString();
    for (const QJsonValue sectionValue : cells.value(QStringLiteral("sections")).toArray()) {
        const QJsonObject sectionObject = sectionValue.toObject();
        StoryboardStaticSection section;
        section.header = sectionObject.value(QStringLiteral("header")).toString();
        for (const QJsonValue cellValue : sectionObject.value(QStringLiteral("cells")).toArray()) {
            const QJsonObject cellObject = cellValue.toObject();
            // The segue keys stand in the cell's own object beside text and detail, so the same
            // object is read again as a segue. A cell without them gets a segue with an empty
            // destination.
            section.cells.push_back({cellObject.value(QStringLiteral("text")).toString(),
                                     cellObject.value(QStringLiteral("detail")).toString(),
                                     readSegue(cellObject, problems, scene.identifier)});
        }
        scene.staticSections.push_back(std::move(section));
    }
    return scene;
}
}  // namespace

std::shared_ptr<Storyboard> Storyboard::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON is not enough: a top-level array parses without error and is refused here, since
    // the keys below are read from an object.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("storyboard %s: %s", qPrintable(path), qPrintable(error.errorString()));
        return nullptr;
    }
    const QJsonObject root = document.object();
    // The constructor is private, so std::make_shared cannot call it. Handing the object to a
    // shared_ptr is also what makes shared_from_this() work later.
    std::shared_ptr<Storyboard> storyboard(new Storyboard);
    storyboard->directory_ = QFileInfo(path).path();
    storyboard->initialScene_ = root.value(QStringLiteral("initialScene")).toString();
    for (const QJsonValue value : root.value(QStringLiteral("scenes")).toArray()) {
        StoryboardScene scene = readScene(value.toObject(), storyboard->problems_);
        // The first scene with an identifier wins and later ones are skipped, but problems
        // readScene() found in a skipped scene stay in the list.
        if (scene.identifier.isEmpty() || storyboard->scenes_.count(scene.identifier)) {
            storyboard->problems_.append(
                QStringLiteral("a scene without identifier or with a repeated one (%1)")
                    .arg(scene.identifier));
            continue;
        }
        // The key gets its own copy because the scene it comes from is moved in the same call.
        QString identifier = scene.identifier;
        storyboard->scenes_.emplace(std::move(identifier), std::move(scene));
    }
    // A wrong initial scene does not fail the load. The other scenes stay usable, and only
    // instantiateInitialViewController() returns null.
    if (!storyboard->scenes_.count(storyboard->initialScene_)) {
        storyboard->problems_.append(
            QStringLiteral("the initial scene %1 is not a scene").arg(storyboard->initialScene_));
    }
    for (const QString& problem : storyboard->problems_) {
        qWarning("storyboard %s: %s", qPrintable(path), qPrintable(problem));
    }
    return storyboard;
}

ViewController* Storyboard::instantiateInitialViewController(QWidget* parent) const {
    return instantiateViewController(initialScene_, parent);
}

ViewController* Storyboard::instantiateViewController(const QString& identifier,
                                                      QWidget* parent) const {
    // This check also covers the root of a navigation scene. Once it passes, the identifier is
    // known to be in the map and at() below cannot throw.
    if (!unavailableReason(identifier).isEmpty()) return nullptr;
    const StoryboardScene& found = scenes_.at(identifier);
    ViewController* controller = nullptr;
    if (found.className == kNavigationControllerClass) {
        // The root takes the same path, so its own scene is attached before the navigation
        // controller is built around it.
        ViewController* root = instantiateViewController(found.rootScene);
        if (!root) return nullptr;
        controller = new NavigationController(root, parent);
    } else {
        controller = ViewControllerRegistry::create(found.className);
        // create() takes only the class name, so the parent can be set no earlier than here.
        if (parent) controller->setParent(parent);
    }
    // The scene pointer leads into scenes_, whose map nodes do not move. It is valid as long as
    // the storyboard lives, which is why a shared pointer to the storyboard goes with it.
    controller->attachScene(shared_from_this(), &found);
    return controller;
}

const StoryboardScene* Storyboard::scene(const QString& identifier) const {
    const auto found = scenes_.find(identifier);
    return found == scenes_.end() ? nullptr : &found->second;
}

QStringList Storyboard::sceneIdentifiers() const {
    QStringList identifiers;
    // The identifiers come in the sorted order of the map, not in the order of the file.
    for (const auto& [identifier, scene] : scenes_) identifiers.append(identifier);
    return identifiers;
}

QString Storyboard::unavailableReason(const QString& identifier) const {
    const StoryboardScene* found = scene(identifier);
    if (!found) return QStringLiteral("no scene %1").arg(identifier);
    if (found->className == kNavigationControllerClass) {
        if (found->rootScene == identifier)
            return QStringLiteral("navigation scene %1 is its own root").arg(identifier);
        // The prefix shows that the fault lies one level down: with an unregistered root class
        // Home the text is "root scene: class Home is not registered".
        const QString rootReason = unavailableReason(found->rootScene);
        return rootReason.isEmpty() ? QString() : QStringLiteral("root scene: %1").arg(rootReason);
    }
    if (!ViewControllerRegistry::contains(found->className)) {
        return QStringLiteral("class %1 is not registered").arg(found->className);
    }
    // A scene may do without a layout. A named one is looked up by its full path, the same string
    // layoutPath() gives to callers.
    if (!found->layout.isEmpty() && !CompiledLayouts::contains(layoutPath(*found))) {
        return QStringLiteral("layout %1 is missing").arg(found->layout);
    }
    return {};
}

// Layout names are relative to the storyboard's directory: for ":/layouts/Main.storyboard" the
// layout "Home.ui" becomes ":/layouts/Home.ui".
QString Storyboard::layoutPath(const StoryboardScene& scene) const {
    return directory_ + QLatin1Char('/') + scene.layout;
}
