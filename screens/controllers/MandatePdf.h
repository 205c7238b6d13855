// SPDX-License-Identifier: Apache-2.0
#pragma once
// The mandate form printed for the client to sign: an A4 PDF of its contents. A line whose value
// is not known is drawn as a rule to write on; the place, the date and the signature get theirs.

#include "screens/logic/MandateForm.h"

#include <QByteArray>

QByteArray mandatePdf(const MandateForm& form);
