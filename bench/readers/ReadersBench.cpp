// Reading the backend's large lists: our On Demand readers against a reader built on an
// nlohmann DOM and against a bare On Demand pass that touches every value and builds nothing.
// The program writes the JSON itself. Counters: body size; peak_x_body, the peak of bytes
// allocated while our reader builds the records, over the body size, with a parser that has
// already sized its buffers; peak_fresh_x_body, the same with a fresh parser; parser_x_body,
// what simdjson's parser alone allocates for a body of that size.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "platform/DateText.h"
#include "tests/support/WireSamples.h"

// ---- counting allocator ---------------------------------------------------------------------

namespace {

// Counting is switched on only while a peak is measured (on one thread), so that the timed
// runs pay nothing for it.
bool counting = false;
std::int64_t liveBytes = 0;  // signed: a block from before the start may be freed meanwhile
std::int64_t peakBytes = 0;

// Blocks are counted at their usable size as malloc reports it, so nothing is added to them.
void* countedAlloc(std::size_t size) {
    void* block = std::malloc(size);
    if (block && counting) {
        liveBytes += static_cast<std::int64_t>(malloc_usable_size(block));
        if (liveBytes > peakBytes) peakBytes = liveBytes;
    }
    return block;
}

void countedFree(void* block) {
    if (block && counting) liveBytes -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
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
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }

namespace {

// Peak of bytes allocated (and not yet freed) while work runs, counting from its start.
std::size_t peakDuring(const std::function<void()>& work) {
    liveBytes = 0;
    peakBytes = 0;
    counting = true;
    work();
    counting = false;
    return static_cast<std::size_t>(peakBytes);
}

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

// ---- our readers ----------------------------------------------------------------------------

template <class Reader>
auto readOurs(simdjson::ondemand::parser& parser, const simdjson::padded_string& body,
              Reader reader) {
    using Result = decltype(reader(std::declval<simdjson::ondemand::value>()));
    simdjson::ondemand::document document;
    simdjson::ondemand::value value;
    if (parser.iterate(body).get(document) || document.get_value().get(value)) return Result{};
    return reader(value);
}

template <class Reader>
void runOurs(benchmark::State& state, const simdjson::padded_string& body, Reader reader) {
    simdjson::ondemand::parser parser;
    std::size_t count = 0;
    const std::size_t fresh = peakDuring([&] {
        simdjson::ondemand::parser freshParser;
        count = readOurs(freshParser, body, reader).value().size();
    });
    const std::size_t parserBuffers = peakDuring([&] {
        simdjson::ondemand::parser sized;
        if (sized.allocate(body.size())) state.SkipWithError("no parser");
    });
    readOurs(parser, body, reader);  // sizes the parser's buffers
    const std::size_t warm = peakDuring([&] { readOurs(parser, body, reader); });
    for (auto _ : state) {
        auto list = readOurs(parser, body, reader);
        if (!list) state.SkipWithError("not read");
        benchmark::DoNotOptimize(list);
        // Freeing the records is not part of reading them.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(count);
    state.counters["body_MB"] = static_cast<double>(body.size()) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(warm) / 1e6;
    state.counters["peak_x_body"] = static_cast<double>(warm) / static_cast<double>(body.size());
    state.counters["peak_fresh_x_body"] =
        static_cast<double>(fresh) / static_cast<double>(body.size());
    state.counters["parser_x_body"] =
        static_cast<double>(parserBuffers) / static_cast<double>(body.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_Clients_Ours(benchmark::State& state) { runOurs(state, clientsBody(), readClients); }
void BM_Equipments_Ours(benchmark::State& state) {
    runOurs(state, equipmentsBody(), readEquipments);
}
void BM_PaidPayments_Ours(benchmark::State& state) {
    runOurs(state, paymentsBody(), readPaidPayments);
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

template <class Reader>
void runDom(benchmark::State& state, const simdjson::padded_string& body, Reader reader) {
    const std::string_view text(body.data(), body.size());
    for (auto _ : state) {
        auto list = reader(text);
        if (!list) state.SkipWithError("not read");
        benchmark::DoNotOptimize(list);
        // Freeing the records is not part of reading them (freeing the DOM is).
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_Clients_NlohmannDom(benchmark::State& state) { runDom(state, clientsBody(), domClients); }
void BM_Equipments_NlohmannDom(benchmark::State& state) {
    runDom(state, equipmentsBody(), domEquipments);
}
void BM_PaidPayments_NlohmannDom(benchmark::State& state) {
    runDom(state, paymentsBody(), domPaidPayments);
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

void runBare(benchmark::State& state, const simdjson::padded_string& body) {
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        simdjson::ondemand::document document;
        simdjson::ondemand::value value;
        if (parser.iterate(body).get(document) || document.get_value().get(value) ||
            !touch(value, sum)) {
            state.SkipWithError("not read");
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_Clients_BarePass(benchmark::State& state) { runBare(state, clientsBody()); }
void BM_Equipments_BarePass(benchmark::State& state) { runBare(state, equipmentsBody()); }
void BM_PaidPayments_BarePass(benchmark::State& state) { runBare(state, paymentsBody()); }

}  // namespace

BENCHMARK(BM_Clients_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clients_NlohmannDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clients_BarePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equipments_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equipments_NlohmannDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Equipments_BarePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaidPayments_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaidPayments_NlohmannDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaidPayments_BarePass)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // glibc hands the freed top of the heap back to the kernel after every iteration, and the
    // next read faults every page in again (about 3 us a page on a virtual machine): a cost of
    // this loop, not of reading. A long-running application keeps its heap, so by default the
    // program does too; CENTRO_BENCH_GLIBC_TRIM=1 keeps glibc's own settings.
    if (!std::getenv("CENTRO_BENCH_GLIBC_TRIM")) {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
    // A zone with summer time, so that every date goes through real offset changes.
    setenv("TZ", "Europe/Madrid", 1);
    tzset();
    resetDateTextTimeZone();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
