// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/Application.h"

#include "screens/toolkit/AccessibleFactory.h"
#include "screens/toolkit/Appearance.h"
#include "screens/toolkit/FontConfigurationPreload.h"
#include "screens/toolkit/ScreenWaiter.h"
#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

// Runs the program from start to exit and reports its life to a delegate. main() creates the
// QApplication, calls prepare() for looks, language and the toolkit's hooks, then makes the
// delegate, the storyboard, the window and the initial screen, in that order. The delegate can
// still refuse the launch before anything is shown. After that, Qt's application states are turned
// into the delegate's events until the event loop ends. The delegate's own methods are empty
// defaults, so a subclass overrides just what it needs.
bool ApplicationDelegate::applicationDidFinishLaunchingWithOptions(Application&) { return true; }
void ApplicationDelegate::applicationWillResignActive(Application&) {}
void ApplicationDelegate::applicationDidEnterBackground(Application&) {}
void ApplicationDelegate::applicationWillEnterForeground(Application&) {}
void ApplicationDelegate::applicationDidBecomeActive(Application&) {}
void ApplicationDelegate::applicationWillTerminate(Application&) {}

void Application::prepare(QApplication& application) {
    Appearance::apply(application);
    // Qt's widgets speak the application's Spanish whatever the desktop's language: the names
    // of months and days in a date picker's calendar, and its weeks starting on Monday.
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // Objects that take the default locale read it when they are made, so this must come before
    // the first widget.
    QLocale::setDefault(spanish);
    // The application owns the translator, which must live as long as it is installed. If loading
    // fails, the program goes on with Qt's untranslated texts.
    auto* qtTexts = new QTranslator(&application);
    if (qtTexts->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts);
    } else {
        std::fprintf(stderr, "Qt's Spanish texts (qtbase_es.qm) are not installed\n");
    }
    ScreenWaiter::install();
    AccessibleFactory::install();
}

int Application::main(int argc, char** argv, const QString& mainStoryboard,
                      const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate) {
    FontConfigurationPreload fontConfiguration;
    QApplication qtApplication(argc, argv);
    fontConfiguration.wait();
    prepare(qtApplication);
    Application application;
    std::unique_ptr<ApplicationDelegate> delegate = makeDelegate();

    const std::shared_ptr<Storyboard> storyboard = Storyboard::load(mainStoryboard);
    Window window;
    window.setWindowTitle(QStringLiteral("Centro"));
    // Made inside the window, so that its widgets are styled once, for the window they are in.
    ViewController* initial =
        storyboard ? storyboard->instantiateInitialViewController(&window) : nullptr;
    // Covers both a storyboard that failed to load and one without a usable initial scene.
    if (!initial) {
        std::fprintf(stderr, "the storyboard %s has no initial scene that can be shown\n",
                     qPrintable(mainStoryboard));
        return 1;
    }
    // Set before the launch call, so the delegate can already use the window there.
    delegate->window = &window;
    if (!delegate->applicationDidFinishLaunchingWithOptions(application)) {
        // A refused launch is a normal end with code 0, unlike the 1 for a missing scene.
        delete initial;
        return 0;
    }

    // The starting state is read here because the signal carries just the new one, and each event
    // depends on the pair.
    Qt::ApplicationState previous = QGuiApplication::applicationState();
    QObject::connect(&qtApplication, &QGuiApplication::applicationStateChanged, &qtApplication,
                     [&](Qt::ApplicationState state) {
                         const bool wasBackground = previous == Qt::ApplicationHidden ||
                                                    previous == Qt::ApplicationSuspended;
                         const bool isBackground =
                             state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
                         // Leaving events come before entering ones. Active to hidden gives resign
                         // active, then enter background; hidden to active gives enter foreground,
                         // then become active; active to inactive gives resign active alone.
                         if (previous == Qt::ApplicationActive)
                             delegate->applicationWillResignActive(application);
                         if (isBackground && !wasBackground)
                             delegate->applicationDidEnterBackground(application);
                         if (wasBackground && !isBackground)
                             delegate->applicationWillEnterForeground(application);
                         if (state == Qt::ApplicationActive)
                             delegate->applicationDidBecomeActive(application);
                         // Must stay last, as the tests above compare against the old state.
                         previous = state;
                     });
    QObject::connect(&qtApplication, &QCoreApplication::aboutToQuit, &qtApplication,
                     [&] { delegate->applicationWillTerminate(application); });

    window.setRootViewController(initial);
    window.makeKeyAndVisible();
    return qtApplication.exec();
}
