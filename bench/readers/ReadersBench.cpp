// SPDX-License-Identifier: Apache-2.0
// Reading the backend's large lists as an exchange reads them: the body handed over as the HTTP
// session hands it (a string grown chunk by chunk while it arrived) and read through the request
// frame's own reading, parser and all, as the frame keeps it from one exchange to the next.
// Beside it, in the same run and alternated iteration by iteration: a bare On Demand pass that
// touches every value of the same body and builds nothing (warm parser, padded copy), and a
// reader built on an nlohmann DOM. Wall and CPU time are reported for both sides (SideBySide.h).
//
// Counters besides the times: records, body_MB; allocs_per_record, the heap allocations one
// read makes per record; rss_peak_x_body and rss_kept_x_body, the resident memory a read adds in a
// process of its own that holds the body and nothing else (its peak during the read, and what
// stays while the records live), over the body size. The program writes the JSON itself.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "bench/common/SideBySide.h"
#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "platform/DateText.h"
#include "platform/HttpSession.h"
#include "services/RequestFrame.h"
#include "tests/support/WireSamples.h"

// ---- counting allocations -------------------------------------------------------------------

namespace {

// Counting is switched on only while one read is counted (on one thread), so that the timed
// runs pay nothing for it.
bool counting = false;
std::size_t allocations = 0;

// The replaced operator new and delete below take their blocks from malloc() and give them back
// to free(), as the library's own do.
void* countedAlloc(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size);  // NOLINT(cppcoreguidelines-no-malloc)
}

// Out of line, so that the compiler does not take a free() here for one of a block from new.
[[gnu::noinline]] void release(void* block) noexcept {
    std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = countedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

// ---- the bodies ----------------------------------------------------------------------------

using Json = nlohmann::json;

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

std::string number(int n, int width = 1) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", width, n);
    return digits;
}

// The sample client, with the members that differ from one client to the next in a real list
// made different.
Json clientJson(int i) {
    const std::string n = number(i);
    samples::Json client =
        samples::clientJson(100000 + i, cat({"Apellido", n, " Segundo"}), cat({"Nombre", n}));
    client["direccion"] = cat({"Calle Mayor ", n, ", 3º B"});
    client["codigoPostal"] = cat({"28", number(100 + i % 900)});
    client["email"] = cat({"cliente", n, "@example.com"});
    client["numeroTelefono"] = cat({"6", number(10000000 + i)});
    client["fechaNacimiento"] =
        cat({number(1940 + i % 70), "-", number(1 + i % 12, 2), "-", number(1 + i % 28, 2)});
    return client;
}

std::string dateTime(int i, int hour) {
    return cat({number(2015 + i % 10), "-", number(1 + i % 12, 2), "-", number(1 + i % 28, 2), "T",
                number(hour, 2), ":", number(i % 4 * 15, 2), ":00"});
}

const simdjson::padded_string& clientsBody() {
    static const simdjson::padded_string body = [] {
        Json list = Json::array();
        for (int i = 0; i < 100000; ++i) list.push_back(clientJson(i));
        return simdjson::padded_string(list.dump());
    }();
    return body;
}

const simdjson::padded_string& equipmentsBody() {
    static const simdjson::padded_string body = [] {
        Json list = Json::array();
        for (int i = 0; i < 10000; ++i) {
            samples::Json reservas = samples::Json::array();
            for (int r = 0; r < 10; ++r) {
                const int k = i * 10 + r;
                reservas.push_back(samples::reservationJson(
                    k, dateTime(k, 8 + r), dateTime(k, 9 + r), i, 100000 + k % 5000));
            }
            list.push_back(Json(samples::equipmentJson(i, std::move(reservas),
                                                       cat({"Bicicleta estática ", number(i)}),
                                                       "Sala 2, junto a la ventana del patio")));
        }
        return simdjson::padded_string(list.dump());
    }();
    return body;
}

const simdjson::padded_string& paymentsBody() {
    static const simdjson::padded_string body = [] {
        Json list = Json::array();
        for (int i = 0; i < 100000; ++i) {
            list.push_back(Json(samples::paymentJson(500000 + i, clientJson(i), 1 + i % 12, 2019)));
        }
        return simdjson::padded_string(list.dump());
    }();
    return body;
}

// ---- the body as the session hands it --------------------------------------------------------

// The HTTP session appends what arrives (libcurl hands it over at most 16 KiB at a time) to one
// string, as HttpResponse::append does, the answer's Content-Length known.
std::string asReceived(std::string_view body) {
    constexpr std::size_t chunk = 16 * 1024;
    std::string received;
    for (std::size_t at = 0; at < body.size(); at += chunk)
        HttpResponse::append(received, body.substr(at, chunk), body.size());
    return received;
}

// A fresh copy of a received body, with the same capacity (the reading may pad it in place).
std::string copyOf(const std::string& received) {
    std::string body;
    body.reserve(received.capacity());
    body.append(received);
    return body;
}

// The request frame's reading of a 200 body, as an exchange does it.
template <class Reader>
auto readAsTheFrame(std::string& body, Reader reader) {
    auto [outcome, answer] = RequestFrame::readAnswer(body, reader);
    if (outcome != request_frame_detail::BodyRead::read) answer.reset();
    return std::move(answer);
}

// ---- a reader built on an nlohmann DOM ------------------------------------------------------

struct DomFailure {};

const Json& member(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw DomFailure{};
    return *it;
}
std::string text(const Json& object, const char* key) {
    const Json& v = member(object, key);
    if (!v.is_string()) throw DomFailure{};
    return v.get<std::string>();
}
std::int64_t integer(const Json& object, const char* key) {
    const Json& v = member(object, key);
    if (!v.is_number_integer()) throw DomFailure{};
    return v.get<std::int64_t>();
}
Date date(const Json& object, const char* key, std::string_view pattern) {
    const std::optional<Date> d = parseDate(text(object, key), pattern);
    if (!d) throw DomFailure{};
    return *d;
}
const Json& array(const Json& value) {
    if (!value.is_array()) throw DomFailure{};
    return value;
}

ClientRef domClient(const Json& o, bool lenient) {
    if (!o.is_object()) throw DomFailure{};
    auto optionalText = [&](const char* key) { return o.contains(key) ? text(o, key) : ""; };
    auto optionalInteger = [&](const char* key) { return o.contains(key) ? integer(o, key) : 0; };
    auto c = std::make_shared<Client>(
        text(o, "nombre"), text(o, "apellidos"),
        lenient ? optionalText("direccion") : text(o, "direccion"),
        lenient ? optionalText("ciudad") : text(o, "ciudad"), lenient ? "" : text(o, "provincia"),
        lenient ? optionalText("pais") : text(o, "pais"),
        lenient ? optionalText("codigoPostal") : text(o, "codigoPostal"),
        lenient ? optionalText("email") : text(o, "email"), text(o, "numeroTelefono"),
        date(o, "fechaNacimiento", DatePattern::day));
    c->idCentroDeportivo =
        lenient ? optionalInteger("idCentroDeportivo") : integer(o, "idCentroDeportivo");
    c->idAbonado = lenient ? optionalInteger("idAbonado") : integer(o, "idAbonado");
    return c;
}

std::optional<std::vector<ClientRef>> domClients(const std::string_view body) {
    try {
        std::vector<ClientRef> list;
        const Json document = Json::parse(body);
        for (const Json& o : array(document)) list.push_back(domClient(o, false));
        return list;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::vector<EquipmentRef>> domEquipments(const std::string_view body) {
    try {
        std::vector<EquipmentRef> list;
        const Json document = Json::parse(body);
        for (const Json& o : array(document)) {
            if (!o.is_object()) throw DomFailure{};
            auto e = std::make_shared<Equipment>(
                integer(o, "idEquipamiento"), integer(o, "idCentroDeportivo"),
                text(o, "nombreEquipamiento"), text(o, "descripcionEquipamiento"));
            for (const Json& r : array(member(o, "reservas"))) {
                if (!r.is_object()) throw DomFailure{};
                const Date from = date(r, "reservaDesde", DatePattern::dayAndTime);
                const Date to = date(r, "reservaHasta", DatePattern::dayAndTime);
                e->reservas.push_back(std::make_shared<Reservation>(
                    integer(r, "idEquipamiento"), integer(r, "idReserva"), integer(r, "idAbonado"),
                    from, to));
            }
            list.push_back(std::move(e));
        }
        return list;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::vector<PaymentRef>> domPaidPayments(const std::string_view body) {
    try {
        std::vector<PaymentRef> list;
        const Json document = Json::parse(body);
        for (const Json& o : array(document)) {
            if (!o.is_object()) throw DomFailure{};
            ClientRef client = domClient(member(o, "idAbonado"), true);
            const std::int64_t id = integer(o, "idPagoAbonado");
            const std::int64_t mes = integer(o, "mes");
            list.push_back(
                std::make_shared<Payment>(id, std::move(client), mes, integer(o, "anio")));
        }
        return list;
    } catch (...) {
        return std::nullopt;
    }
}

// ---- a bare On Demand pass ------------------------------------------------------------------

// Touches every value of the document (strings unescaped, numbers converted) and sums what it
// saw, building nothing.
bool touch(simdjson::ondemand::value value, std::uint64_t& sum) {
    simdjson::ondemand::json_type type;
    if (value.type().get(type)) return false;
    switch (type) {
        case simdjson::ondemand::json_type::array: {
            simdjson::ondemand::array a;
            if (value.get_array().get(a)) return false;
            for (auto element : a) {
                simdjson::ondemand::value v;
                // NOLINTNEXTLINE(performance-move-const-arg): get() takes only an rvalue.
                if (std::move(element).get(v) || !touch(v, sum)) return false;
            }
            return true;
        }
        case simdjson::ondemand::json_type::object: {
            simdjson::ondemand::object o;
            if (value.get_object().get(o)) return false;
            for (auto member : o) {
                simdjson::ondemand::field f;
                if (std::move(member).get(f)) return false;
                sum += static_cast<unsigned char>(*f.key().raw());
                if (!touch(f.value(), sum)) return false;
            }
            return true;
        }
        case simdjson::ondemand::json_type::string: {
            std::string_view s;
            if (value.get_string().get(s)) return false;
            sum += s.size();
            return true;
        }
        case simdjson::ondemand::json_type::number: {
            std::int64_t n;
            if (value.get_int64().get(n)) return false;
            sum += static_cast<std::uint64_t>(n);
            return true;
        }
        case simdjson::ondemand::json_type::boolean: {
            bool b;
            if (value.get_bool().get(b)) return false;
            sum += b;
            return true;
        }
        default: return !value.is_null().error();
    }
}

bool barePass(simdjson::ondemand::parser& parser, const simdjson::padded_string& body) {
    std::uint64_t sum = 0;
    simdjson::ondemand::document document;
    simdjson::ondemand::value value;
    if (parser.iterate(body).get(document) || document.get_value().get(value) || !touch(value, sum))
        return false;
    benchmark::DoNotOptimize(sum);
    return true;
}

// ---- resident memory, in a process of its own ---------------------------------------------------

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    }
    return -1;
}

template <class Reader>
int reportResident(const char* file, Reader reader) {
    std::string received;
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        received = asReceived(text);
    }
    const long before = statusKilobytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    auto list = readAsTheFrame(received, reader);
    const long peak = statusKilobytes("VmHWM:");
    const long kept = statusKilobytes("VmRSS:");
    if (!list || before < 0 || peak < 0) return 1;
    std::printf("%zu %ld %ld\n", received.size(), (peak - before) * 1024, (kept - before) * 1024);
    return 0;
}

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = std::filesystem::temp_directory_path() / "centro-readers.XXXXXX";
        return std::filesystem::path(mkdtemp(pattern.data()) ? pattern : "");
    }();
    return folder;
}

// Runs this program again to read one body in a process that does nothing else.
void residentCounters(benchmark::State& state, const char* list,
                      const simdjson::padded_string& body) {
    const std::filesystem::path file = scratchFolder() / list;
    std::ofstream(file, std::ios::binary)
        .write(body.data(), static_cast<std::streamsize>(body.size()));
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --resident " + list + " " + file.string();
    FILE* child = popen(command.c_str(), "r");
    double size = 0, peak = 0, kept = 0;
    const bool read = child && std::fscanf(child, "%lf %lf %lf", &size, &peak, &kept) == 3;
    if (child) pclose(child);
    std::filesystem::remove(file);
    if (!read || size <= 0) {
        state.SkipWithError("the resident memory could not be measured");
        return;
    }
    state.counters["rss_peak_x_body"] = peak / size;
    state.counters["rss_kept_x_body"] = kept / size;
}

// ---- the benchmarks
// -------------------------------------------------------------------------------

struct List {
    const char* name;
    const simdjson::padded_string& (*body)();
};

template <class Reader>
side_by_side::Cost readOnce(const std::string& received, Reader reader, std::size_t& count) {
    std::string body = copyOf(received);
    decltype(reader(std::declval<simdjson::ondemand::value>())) list;
    const side_by_side::Cost cost =
        side_by_side::measure([&] { list = readAsTheFrame(body, reader); });
    count = list ? list->size() : 0;
    return cost;  // freeing the records is not part of reading them
}

template <class Reader>
void againstBarePass(benchmark::State& state, const char* name, const simdjson::padded_string& body,
                     Reader reader) {
    const std::string received = asReceived(std::string_view(body.data(), body.size()));
    simdjson::ondemand::parser bareParser;
    side_by_side::Pairs pairs("frame", "bare", "ms");
    std::size_t count = 0;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs, [&] { return readOnce(received, reader, count); },
            [&] {
                return side_by_side::measure([&] {
                    if (!barePass(bareParser, body)) count = 0;
                });
            });
        if (count == 0) {
            state.SkipWithError("not read");
            return;
        }
    }
    pairs.report(state);
    // One more read on the frame's path, its allocations counted.
    std::string counted = copyOf(received);
    allocations = 0;
    counting = true;
    auto list = readAsTheFrame(counted, reader);
    counting = false;
    state.counters["records"] = static_cast<double>(count);
    state.counters["body_MB"] = static_cast<double>(body.size()) / 1e6;
    state.counters["allocs_per_record"] =
        static_cast<double>(allocations) / static_cast<double>(count);
    residentCounters(state, name, body);
}

template <class Reader, class DomReader>
void againstDom(benchmark::State& state, const simdjson::padded_string& body, Reader reader,
                DomReader domReader) {
    const std::string received = asReceived(std::string_view(body.data(), body.size()));
    const std::string_view text(body.data(), body.size());
    side_by_side::Pairs pairs("dom", "frame", "ms");
    std::size_t count = 0;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs,
            [&] {
                decltype(domReader(text)) list;
                const side_by_side::Cost cost =
                    side_by_side::measure([&] { list = domReader(text); });
                if (!list) count = 0;
                return cost;
            },
            [&] { return readOnce(received, reader, count); });
        if (count == 0) {
            state.SkipWithError("not read");
            return;
        }
    }
    pairs.report(state);
}

void BM_Clients_AgainstBarePass(benchmark::State& state) {
    againstBarePass(state, "clients", clientsBody(), readClients);
}
void BM_Clients_AgainstNlohmannDom(benchmark::State& state) {
    againstDom(state, clientsBody(), readClients, domClients);
}
void BM_Equipments_AgainstBarePass(benchmark::State& state) {
    againstBarePass(state, "equipments", equipmentsBody(), readEquipments);
}
void BM_Equipments_AgainstNlohmannDom(benchmark::State& state) {
    againstDom(state, equipmentsBody(), readEquipments, domEquipments);
}
void BM_PaidPayments_AgainstBarePass(benchmark::State& state) {
    againstBarePass(state, "payments", paymentsBody(), readPaidPayments);
}
void BM_PaidPayments_AgainstNlohmannDom(benchmark::State& state) {
    againstDom(state, paymentsBody(), readPaidPayments, domPaidPayments);
}

}  // namespace

BENCHMARK(BM_Clients_AgainstBarePass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clients_AgainstNlohmannDom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equipments_AgainstBarePass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equipments_AgainstNlohmannDom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaidPayments_AgainstBarePass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaidPayments_AgainstNlohmannDom)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // A zone with summer time, so that every date goes through real offset changes.
    setenv("TZ", "Europe/Madrid", 1);
    tzset();
    resetDateTextTimeZone();
    if (argc == 4 && std::strcmp(argv[1], "--resident") == 0) {
        const std::string list = argv[2];
        if (list == "clients") return reportResident(argv[3], readClients);
        if (list == "equipments") return reportResident(argv[3], readEquipments);
        if (list == "payments") return reportResident(argv[3], readPaidPayments);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
    return 0;
}
