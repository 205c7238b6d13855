// centro: the sports centre manager's application.

#include "app/AppDelegate.h"

int main(int argc, char** argv) {
    return Application::main(argc, argv, QStringLiteral(":/layouts/Main.storyboard"),
                             [] { return std::make_unique<AppDelegate>(); });
}
