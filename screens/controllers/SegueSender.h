// SPDX-License-Identifier: Apache-2.0
#pragma once
// A record handed to performSegue as the segue's sender. The toolkit's senders are QObjects and
// records are shared pointers: this carries the very instance (never a copy) through the
// synchronous performSegue call to the source's prepare(), which takes it out with recordOf().

#include <QObject>

#include <memory>
#include <utility>

template <class Record>
class SegueSender : public QObject {
public:
    explicit SegueSender(std::shared_ptr<Record> record) : record(std::move(record)) {}

    // The record a sender carries; empty when the sender is something else.
    static std::shared_ptr<Record> recordOf(QObject* sender) {
        auto* carrier = dynamic_cast<SegueSender*>(sender);
        return carrier ? carrier->record : nullptr;
    }

    std::shared_ptr<Record> record;
};
