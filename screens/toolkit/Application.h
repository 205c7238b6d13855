// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application loop: a QApplication with the application's looks, the delegate told of the
// application's life, and the window showing the main storyboard's initial scene.

#include <functional>
#include <memory>

#include <QString>

class QApplication;
class Window;

class Application;

// What the application tells its delegate. Every event has a default that does nothing.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Set by the toolkit before launch: the window showing the storyboard's initial scene.
    Window* window = nullptr;

    // After the initial scene has been created, before it loads and shows. True to go on.
    virtual bool applicationDidFinishLaunchingWithOptions(Application& application);
    virtual void applicationWillResignActive(Application& application);
    virtual void applicationDidEnterBackground(Application& application);
    virtual void applicationWillEnterForeground(Application& application);
    virtual void applicationDidBecomeActive(Application& application);
    virtual void applicationWillTerminate(Application& application);
};

class Application {
public:
    // Runs the application until its last window closes; returns the exit code.
    static int main(int argc, char** argv, const QString& mainStoryboard,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate);

    // What every run of the screens needs of the Qt application, tests included: the looks
    // (Appearance), Qt's own texts in Spanish (context menus, standard buttons) and the backend
    // calls' waiting that keeps the windows alive (ScreenWaiter).
    static void prepare(QApplication& application);
};
