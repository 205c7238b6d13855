// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who receives the month and year chosen in the month selection popup.

#include <cstdint>
#include <optional>

class DateSelectionCustomDelegate {
public:
    virtual ~DateSelectionCustomDelegate() = default;
    // The chosen month (1 to 12, as the popup's stepper allows) and year; the popup passes both.
    virtual void sendDataBackToHomePageViewController(std::optional<std::int64_t> month,
                                                      std::optional<std::int64_t> year) = 0;
};
