// SPDX-License-Identifier: Apache-2.0
#pragma once
// A storyboard file: the scenes of the application, the initial one and the transitions between
// them. Scenes are created by controller class name (ViewControllerRegistry) with the layout the
// scene names. A scene whose class is not registered or whose layout is missing cannot be
// instantiated, and only transitions to it are affected.

#include "screens/toolkit/StoryboardScene.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QWidget;
class ViewController;

class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    // Reads a storyboard file (a path or a Qt resource such as ":/layouts/Main.storyboard"); an
    // empty pointer when it cannot be read or is not a storyboard. Problems with single entries are
    // listed in problems() and leave the rest usable.
    static std::shared_ptr<Storyboard> load(const QString& path);

    // The new controller is not loaded yet. It is a child of `parent`, or, without one, a QWidget
    // owned by the caller. A controller made inside the widget that will show it is styled once;
    // one moved there later is styled again with all its widgets.
    ViewController* instantiateInitialViewController(QWidget* parent = nullptr) const;
    ViewController* instantiateViewController(const QString& identifier,
                                              QWidget* parent = nullptr) const;

    const StoryboardScene* scene(const QString& identifier) const;
    QStringList sceneIdentifiers() const;
    QString initialSceneIdentifier() const { return initialScene_; }
    // Why a scene cannot be instantiated; empty when it can.
    QString unavailableReason(const QString& identifier) const;
    QString layoutPath(const StoryboardScene& scene) const;
    const QStringList& problems() const { return problems_; }

private:
    Storyboard() = default;

    QString directory_;
    QString initialScene_;
    std::map<QString, StoryboardScene> scenes_;
    QStringList problems_;
};
