// SPDX-License-Identifier: Apache-2.0
#include "server/http/BeastConnection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include "server/http/HttpLimits.h"
#include "server/http/RequestLog.h"
#include "server/http/TargetPath.h"

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using tcp = asio::ip::tcp;

// Bytes asked of the socket at a time; less while waiting for a request, so that an idle
// connection holds a small buffer only.
constexpr std::size_t readChunk = 16 * 1024;
constexpr std::size_t idleChunk = 1024;
// After an answer that closes the connection: how long, and how much, of what the peer is still
// sending is taken in and thrown away (through the one read buffer, nothing kept), so that a
// client that writes its whole body before it reads gets to read the refusal instead of a reset.
constexpr std::chrono::milliseconds lingerTime{2000};
constexpr std::size_t lingerBytes = 8 * 1024 * 1024;

constexpr std::string_view continueLine = "HTTP/1.1 100 Continue\r\n\r\n";

template <class Stream>
class Connection final : public ConnectionBase,
                         public std::enable_shared_from_this<Connection<Stream>> {
public:
    template <class... StreamArguments>
    Connection(Shard& shard, ConnectionShared& shared, PeerOfConnection peer,
               StreamArguments&&... stream)
        : shard_(shard),
          shared_(shared),
          peer_(std::move(peer)),
          stream_(std::forward<StreamArguments>(stream)...) {}

    void start() override {
        shard_.open.insert(this);
        // Writes from a worker never wait; the asynchronous operations are not affected.
        error_code ignored;
        socket().non_blocking(true, ignored);
        if constexpr (tls) {
            phase_ = Phase::handshake;
            arm(Clock::now() + shared_.limits.headerTime);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](const error_code& error) {
                                        if (!self->finished_ && !error && !self->timedOut_) {
                                            self->beginRequest();
                                        } else {
                                            self->finish();
                                        }
                                    });
        } else {
            beginRequest();
        }
    }

    void stopIfIdle() override {
        if (phase_ == Phase::idle || phase_ == Phase::handshake) {
            finish();
        } else {
            closeAfterAnswer_ = true;
        }
    }

    void checkDeadline(Clock::time_point now) override {
        if (finished_ || phase_ == Phase::handling || phase_ == Phase::admitting ||
            now < deadline_) {
            return;
        }
        // The pending operation ends cancelled, and its handler sees timedOut_.
        timedOut_ = true;
        deadline_ = Clock::time_point::max();
        error_code ignored;
        socket().cancel(ignored);
    }

private:
    static constexpr bool tls = !std::is_same_v<Stream, tcp::socket>;

    enum class Phase { handshake, idle, header, admitting, body, handling, writing, closing };

    tcp::socket& socket() { return boost::beast::get_lowest_layer(stream_); }

    // Waits for the next request; bytes already read after the last one start it at once.
    void beginRequest() {
        parser_.emplace();
        request_ = ServerRequest{};
        head_ = false;
        parser_->header_limit(static_cast<std::uint32_t>(shared_.limits.headerBytes + 1));
        // The request's own limit is set once its request line is known (headerAccepted); a
        // length beyond every limit is refused with the header.
        parser_->body_limit(std::max(shared_.limits.bodyBytes, shared_.limits.importBodyBytes));
        // The header is checked before any of the body is taken.
        parser_->eager(false);
        headerChecked_ = false;
        if (buffer_.size() > 0) {
            startHeader();
            parse();
            return;
        }
        if (shared_.stopping || closeAfterAnswer_) {
            finish();
            return;
        }
        phase_ = Phase::idle;
        arm(Clock::now() + shared_.limits.idleTime);
        buffer_.shrink_to_fit();
        readMore();
    }

    void startHeader() {
        phase_ = Phase::header;
        arm(Clock::now() + shared_.limits.headerTime);
    }

    void readMore() {
        stream_.async_read_some(
            buffer_.prepare(phase_ == Phase::idle ? idleChunk : readChunk),
            [self = this->shared_from_this()](const error_code& error, std::size_t count) {
                self->onRead(error, count);
            });
    }

    void onRead(const error_code& error, std::size_t count) {
        if (finished_) {
            return;
        }
        if (timedOut_) {
            timedOut_ = false;
            if (phase_ == Phase::idle) {
                finish();
            } else {
                refuse(408, "the request did not arrive in time");
            }
            return;
        }
        if (error) {
            // The peer went away, between requests or in the middle of one: nobody to answer.
            finish();
            return;
        }
        buffer_.commit(count);
        if (phase_ == Phase::idle) {
            startHeader();
        }
        parse();
    }

    void parse() {
        for (;;) {
            if (parser_->is_header_done() && !headerChecked_) {
                headerChecked_ = true;
                if (!headerAccepted()) {
                    return;
                }
                if (!parser_->is_done() && expectsContinue()) {
                    admit();
                    return;
                }
            }
            if (parser_->is_done()) {
                dispatch();
                return;
            }
            if (buffer_.size() == 0) {
                readMore();
                return;
            }
            error_code error;
            buffer_.consume(parser_->put(buffer_.data(), error));
            if (error == http::error::need_more) {
                readMore();
                return;
            }
            if (error) {
                refuseUnreadable(error);
                return;
            }
        }
    }

    // Once the header is in: its line count and the framing of its body, then the body's own
    // deadline.
    bool headerAccepted() {
        const auto& message = parser_->get();
        if (static_cast<std::size_t>(std::distance(message.begin(), message.end())) >
            shared_.limits.headerLines) {
            refuse(431, "the request has more than 100 header lines");
            return false;
        }
        // A body coded otherwise than chunked at last has no length anyone can know: read as
        // none, its bytes would be taken for the next request on the connection.
        if (message.find(http::field::transfer_encoding) != message.end() && !parser_->chunked()) {
            refuse(400, "the Transfer-Encoding must end with chunked");
            return false;
        }
        const std::size_t limit = bodyLimit();
        if (parser_->content_length() && *parser_->content_length() > limit) {
            refuse(413, bodyLimitText());
            return false;
        }
        parser_->body_limit(limit);
        phase_ = Phase::body;
        parser_->eager(true);
        arm(Clock::now() + shared_.limits.bodyTime);
        return true;
    }

    bool expectsContinue() const {
        const auto expect = parser_->get()[http::field::expect];
        return expect.size() == 12 && boost::beast::iequals(expect, "100-continue");
    }

    // The request without its body, as the routes see it.
    void readRequest() {
        auto& message = parser_->get();
        const auto header = [&message](std::string_view name) -> std::optional<std::string_view> {
            const auto found = message.find(name);
            if (found == message.end()) return std::nullopt;
            return std::string_view(found->value());
        };
        // HEAD is answered as GET, without the body.
        head_ = message.method() == http::verb::head;
        request_.method =
            head_ ? std::string_view("GET") : std::string_view(message.method_string());
        path_ = targetPath(message.target());
        request_.path = path_;
        request_.idUsuario = header("idUsuario");
        request_.authorization = header("Authorization");
        request_.idempotencyKey = header("Idempotency-Key");
        request_.ifNoneMatch = header("If-None-Match");
        request_.acceptEncoding = header("Accept-Encoding");
        caller_ = shared_.proxies.callerOf(peer_.address, header("X-Forwarded-For"));
        request_.peer = caller_;
    }

    // A body is asked for only once the request may have it: a worker runs the admission (the
    // session check), and its refusal is the answer, the body never sent.
    void admit() {
        if (!shared_.admit) {
            sendContinue();
            return;
        }
        readRequest();
        phase_ = Phase::admitting;
        deadline_ = Clock::time_point::max();
        asio::post(*shared_.workers, [self = this->shared_from_this(),
                                      work = asio::make_work_guard(shard_.io)]() mutable {
            std::optional<ServerAnswer> refused;
            try {
                refused = self->shared_.admit(self->request_);
            } catch (const std::exception&) {
                refused = errorAnswer(500, refusalText(500));
            }
            Shard& shard = self->shard_;
            asio::post(shard.io, [self = std::move(self), refused = std::move(refused),
                                  work = std::move(work)]() mutable {
                if (self->finished_) {
                    return;
                }
                if (refused) {
                    self->keepAlive_ = false;
                    self->prepare(std::move(*refused), false);
                    self->write({});
                    return;
                }
                self->request_.admitted = true;
                self->phase_ = Phase::body;
                self->arm(Clock::now() + self->shared_.limits.bodyTime);
                self->sendContinue();
            });
        });
    }

    void sendContinue() {
        asio::async_write(stream_, asio::buffer(continueLine.data(), continueLine.size()),
                          [self = this->shared_from_this()](const error_code& error, std::size_t) {
                              if (self->finished_ || self->timedOut_ || error) {
                                  self->timedOut_
                                      ? self->refuse(408, "the request did not arrive in time")
                                      : self->finish();
                                  return;
                              }
                              self->parse();
                          });
    }

    // The body limit of the request under way, from its request line.
    std::size_t bodyLimit() const {
        const auto& message = parser_->get();
        return bodyLimitOf(shared_.limits, message.method_string(), targetPath(message.target()));
    }

    std::string bodyLimitText() const {
        return "the body exceeds " + std::to_string(bodyLimit() / (1024 * 1024)) + " MiB";
    }

    void refuseUnreadable(const error_code& error) {
        if (error == http::error::header_limit) {
            refuse(431, "the request header exceeds 16 KiB");
        } else if (error == http::error::body_limit) {
            refuse(413, bodyLimitText());
        } else {
            refuse(400, "the request cannot be read");
        }
    }

    void dispatch() {
        phase_ = Phase::handling;
        deadline_ = Clock::time_point::max();
        received_ = Clock::now();
        auto& message = parser_->get();
        if (!request_.admitted) {
            readRequest();
        }
        request_.body = message.body();
        keepAlive_ = message.keep_alive();
        // While the worker has the connection, nothing else touches it but the flag that asks
        // for its close; the shard's loop stays up until the worker hands it back.
        asio::post(*shared_.workers, [self = this->shared_from_this(),
                                      work = asio::make_work_guard(shard_.io)]() mutable {
            ServerAnswer answer;
            try {
                answer = self->shared_.handler(self->request_);
            } catch (const std::exception&) {
                answer = errorAnswer(500, refusalText(500));
            }
            self->prepare(std::move(answer), true);
            // As much of the answer as the socket takes at once goes out from here, without
            // waiting for the I/O thread; the rest is written from there.
            error_code written;
            if constexpr (!tls) {
                http::write(self->socket(), *self->serializer_, written);
            }
            Shard& shard = self->shard_;
            asio::post(shard.io,
                       [self = std::move(self), written, work = std::move(work)]() mutable {
                           if (!self->finished_) {
                               self->write(written);
                           }
                       });
        });
    }

    void refuse(int status, std::string_view message) {
        keepAlive_ = false;
        prepare(errorAnswer(status, message), false);
        write({});
    }

    // The answer's message and its serializer, and its log line.
    void prepare(ServerAnswer answer, bool handled) {
        log(answer.status, handled);
        response_.emplace();
        response_->version(11);
        response_->result(static_cast<unsigned>(answer.status));
        response_->set(http::field::content_type, "application/json");
        for (const auto& [name, value] : answer.headers) {
            response_->set(name, value);
        }
        response_->keep_alive(keepAlive_ && !closeAfterAnswer_ && !shared_.stopping);
        if (head_) {
            response_->content_length(answer.body.size());
        } else {
            // The bytes stay where the answer has them (shared with the cache, for a kept one)
            // until written.
            body_ = std::move(answer.body);
            response_->body() = {body_.data(), body_.size()};
            response_->prepare_payload();
        }
        serializer_.emplace(*response_);
    }

    // Writes what the serializer has left; `earlier` is how the worker's attempt ended.
    void write(const error_code& earlier) {
        if (serializer_->is_done()) {
            onWritten({});
            return;
        }
        if (earlier && earlier != asio::error::would_block) {
            finish();
            return;
        }
        phase_ = Phase::writing;
        arm(Clock::now() + shared_.limits.bodyTime);
        http::async_write(stream_, *serializer_,
                          [self = this->shared_from_this()](const error_code& error, std::size_t) {
                              self->onWritten(error);
                          });
    }

    void onWritten(const error_code& error) {
        if (finished_) {
            return;
        }
        if (error || timedOut_) {
            finish();
            return;
        }
        const bool keep = response_->keep_alive();
        serializer_.reset();
        response_.reset();
        body_ = {};
        parser_.reset();
        if (keep) {
            beginRequest();
        } else {
            closeGracefully();
        }
    }

    // One line per answer: method and path when the request line was read, and the time from
    // the whole request being in to the answer, zero for a refusal before routing.
    void log(int status, bool handled) {
        if (!shared_.log) {
            return;
        }
        std::string_view method = "-";
        std::string path = "-";
        if (handled) {
            method = parser_->get().method_string();
            path = path_;
        } else if (parser_ && !parser_->get().method_string().empty()) {
            method = parser_->get().method_string();
            path = targetPath(parser_->get().target());
        }
        std::string line =
            requestLogLine(method, path, status,
                           handled ? Clock::now() - received_ : std::chrono::nanoseconds::zero());
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), shared_.log);
        std::fflush(shared_.log);
    }

    // Sends the end of the stream, then takes in and drops what the peer still sends, for a
    // bounded time and amount, before closing.
    void closeGracefully() {
        phase_ = Phase::closing;
        arm(Clock::now() + lingerTime);
        if constexpr (tls) {
            stream_.async_shutdown(
                [self = this->shared_from_this()](const error_code&) { self->finish(); });
        } else {
            error_code ignored;
            socket().shutdown(tcp::socket::shutdown_send, ignored);
            buffer_.clear();
            drain(0);
        }
    }

    void drain(std::size_t drained) {
        stream_.async_read_some(
            buffer_.prepare(readChunk),
            [self = this->shared_from_this(), drained](const error_code& error, std::size_t count) {
                const std::size_t total = drained + count;
                if (self->finished_ || error || self->timedOut_ || total >= lingerBytes) {
                    self->finish();
                    return;
                }
                self->drain(total);
            });
    }

    // The deadline of the phase: once the shard's sweep finds it passed, the pending operation
    // is cancelled and its handler sees timedOut_.
    void arm(Clock::time_point deadline) { deadline_ = deadline; }

    void finish() {
        if (finished_) {
            return;
        }
        finished_ = true;
        error_code ignored;
        socket().close(ignored);
        shard_.open.erase(this);
        if (peer_.counted) {
            shared_.peers->close(peer_.address);
        }
        --shared_.open;
    }

    Shard& shard_;
    ConnectionShared& shared_;
    const PeerOfConnection peer_;
    std::string caller_;
    Stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::span_body<const char>>> response_;
    std::optional<http::response_serializer<http::span_body<const char>>> serializer_;
    AnswerBody body_;
    ServerRequest request_;
    std::string path_;
    bool head_ = false;
    Clock::time_point received_;
    Phase phase_ = Phase::idle;
    bool headerChecked_ = false;
    bool keepAlive_ = false;
    std::atomic<bool> closeAfterAnswer_ = false;  // set by the I/O thread, read by a worker too
    Clock::time_point deadline_ = Clock::time_point::max();
    bool timedOut_ = false;
    bool finished_ = false;
};

}  // namespace

std::shared_ptr<ConnectionBase> plainConnection(tcp::socket socket, Shard& shard,
                                                ConnectionShared& shared, PeerOfConnection peer) {
    return std::make_shared<Connection<tcp::socket>>(shard, shared, std::move(peer),
                                                     std::move(socket));
}

std::shared_ptr<ConnectionBase> tlsConnection(tcp::socket socket, asio::ssl::context& tls,
                                              Shard& shard, ConnectionShared& shared,
                                              PeerOfConnection peer) {
    return std::make_shared<Connection<asio::ssl::stream<tcp::socket>>>(
        shard, shared, std::move(peer), std::move(socket), tls);
}
