// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application's delegate. Every event keeps the toolkit's default: launching returns true,
// the others do nothing. No backend call and no read of the stored session happen outside the
// login screen.

#include "screens/toolkit/Application.h"

class AppDelegate : public ApplicationDelegate {};
