#include "screens/MainMenuViewController.h"

#include "model/StoredSession.h"
#include "platform/KeyValueStore.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"

REGISTER_VIEW_CONTROLLER(MainMenuViewController)

namespace {
// The key-value store key under which the stored session lives.
constexpr std::string_view kSessionKey = "credentials";
}

void MainMenuViewController::viewDidLoad() {
  if (CredentialsRef session = StoredSession::read()) {
    usernameLabel->setText(QString::fromStdString(session->email));
  } else if (KeyValueStore::standard().value(kSessionKey)) {
    usernameLabel->clear();  // something is stored there, but it is no session
  }
}

void MainMenuViewController::viewWillAppear(bool) { navigationItem()->setHidesBackButton(true, true); }

void MainMenuViewController::closeButtonTapped() { navigationController()->popViewController(true); }
