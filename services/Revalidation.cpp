// SPDX-License-Identifier: Apache-2.0
#include "services/Revalidation.h"

#include "model/Operations.h"
#include "services/RequestFrame.h"

// Decides at construction whether a request takes part, after which addHeaders must run before
// sending and settle once the answer is in; both rely on the owner, path and kept answer fixed
// here.
Revalidation::Revalidation(const FrameRequest& request, const std::string& token) {
    if (request.method == methodName(api::logout.method) && request.path == api::logout.path) {
        KeptAnswers::dropAll();
        return;
    }
    revalidates_ = request.method == "GET" && request.signedInOperation;
    if (!revalidates_) return;
    // Joins user id and token, as in "12 abc", so an answer kept in one session is not found from
    // another.
    owner_ = std::to_string(request.idUsuario.value_or(0)) + ' ' + token;
    path_ = request.path;
    kept_ = KeptAnswers::find(owner_, path_);
}

void Revalidation::addHeaders(std::vector<HttpHeader>& headers) const {
    if (!revalidates_) return;
    headers.push_back({"Accept-Encoding", "gzip"});
    if (kept_) headers.push_back({"If-None-Match", kept_->tag});
}

void Revalidation::settle(std::optional<HttpResponse>& response) const {
    if (!revalidates_ || !response) return;
    if (response->status == 304 && kept_) {
        // kept_ shares ownership of the answer, so a logout that empties the store meanwhile does
        // not take the body away.
        response->status = 200;
        response->body.reserve(kept_->body.size() + HttpResponse::spareRoom);
        response->body.assign(kept_->body);
        return;
    }
    if (response->status != 200) return;
    if (const std::optional<std::string_view> tag = response->header("ETag")) {
        KeptAnswers::keep(owner_, path_, {std::string(*tag), response->body});
    }
}
