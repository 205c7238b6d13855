// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the request frame revalidates the GETs of the signed-in manager: each asks for gzip and,
// when the last answer of its path is kept (services/KeptAnswers.h), names that answer's ETag
// in If-None-Match. A 304 then becomes the kept answer, a 200 with its body, read as a fresh
// one would be; a 200 with an ETag is kept as the path's last. A logout drops every kept answer.

#include "platform/HttpSession.h"
#include "services/KeptAnswers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FrameRequest;

class Revalidation {
public:
    // `token`: the session the request carries, empty for none.
    Revalidation(const FrameRequest& request, const std::string& token);

    // Accept-Encoding: gzip, and If-None-Match with the kept answer's tag when there is one.
    void addHeaders(std::vector<HttpHeader>& headers) const;

    // What the answer becomes: a 304 to the kept answer's tag, the kept answer with status 200.
    // A 200 with an ETag is kept.
    void settle(std::optional<HttpResponse>& response) const;

private:
    bool revalidates_ = false;
    std::string owner_;
    std::string path_;
    std::shared_ptr<const KeptAnswers::Answer> kept_;
};
