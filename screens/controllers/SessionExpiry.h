// SPDX-License-Identifier: Apache-2.0
#pragma once
// The end of a session the backend no longer knows, handled in one place for every screen: the
// request frame notes an answer 401 to an operation of the signed-in manager, and once the
// screen event under way has returned, the stored token is forgotten, whatever is presented is
// closed, the navigation stack goes back to the login screen (its fields as they were) and the
// alert "Su sesión ha caducado. Inicie sesión de nuevo." shows over it.

class ViewController;

class SessionExpiry {
public:
    // The login screen to go back to; it names itself when it loads. A refusal noted before
    // that belonged to no session of this screen and is dropped.
    static void returnTo(ViewController* loginScreen);
};
