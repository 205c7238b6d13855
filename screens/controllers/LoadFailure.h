// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a screen does when something it loads from the backend could not be loaded (no answer, a
// status other than 200, an answer of another form): it shows the alert "No se han podido cargar
// los datos del servidor. Inténtelo de nuevo." and shows nothing of what failed, so a failure is
// never taken for data (an empty list, a fee of 0). A 401 shows no alert of its own: the
// session has ended, and the way back to the login screen says so (SessionExpiry).

#include "model/TypedId.h"
#include "services/Loaded.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class TableView;
class ViewController;

// `status`: the failed load's (Loaded::status()).
void showLoadFailure(ViewController* screen, int status);

// What a list says in place of its rows once the load alert is closed, so the screen still tells
// that nothing was loaded (and not that there is nothing).
QString loadFailureListText();

// What a list shows in place of its rows after a load: `emptyText` when it loaded, or when it
// failed loadFailureListText() with a "Reintentar" button under it that runs `retry` (the load
// again). The button is gone again once a load succeeds.
void showListLoad(TableView* table, bool loaded, const QString& emptyText,
                  std::function<void()> retry);

// The value read, or nothing once the alert is up.
template <class T>
std::optional<T> loadedOrAlert(Loaded<T> loaded, ViewController* screen) {
    if (loaded) return std::move(*loaded);
    showLoadFailure(screen, loaded.status());
    return std::nullopt;
}

// The id of the user's centre, looked up now; nothing once the alert is up.
std::optional<CenterId> centerOf(UserId user, ViewController* screen);
