// SPDX-License-Identifier: Apache-2.0
// The Debian packages centro and centro-server, made by CPack from this build folder and
// unpacked into a scratch root: what they hold, their control data, and the programs running
// from there.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/server/support/ServerFixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the packaged result from outside, by running dpkg-deb, readelf and the unpacked programs
// and comparing what they print. The fixture's SetUp makes the packages and fills the paths the
// steps share: the scratch folder, the two package files and the common root. One test case then
// calls the steps in turn through a table of member pointers, while the free functions read files
// and turn tool output into text or symbols for them. Validators that may not be installed are
// looked up first and passed over when absent. TearDown deletes the scratch folder.
std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string here and no error, so callers notice a
    // missing file only because their own check of the text fails.
    text << file.rdbuf();
    return text.str();
}

// Asks the shell to look the name up without starting the program. The name is pasted into the
// command line as it is, so pass a plain program name.
bool onPath(const std::string& program) {
    return ServerProcess::runProgram("sh", {"-c", "command -v " + program}).exitStatus == 0;
}

// What a binutils program prints about a file.
std::string binutils(const std::string& program, const std::vector<std::string>& arguments) {
    const ServerProcess::Run run = ServerProcess::runProgram(program, arguments);
    // A function that returns a value cannot use ASSERT, so a failed run is recorded here and
    // whatever was printed still goes back to the caller.
    EXPECT_EQ(run.exitStatus, 0) << program << ": " << run.error;
    return run.output;
}

// One line of `readelf --dyn-syms -W`: Num: Value Size Type Bind Vis Ndx Name.
struct DynamicSymbol {
    // Hexadecimal digits without a 0x prefix, as readelf prints them.
    std::string value;
    std::string type;
    std::string section;  // "UND": imported
    std::string name;     // without its version
};

// Reads each line as eight blank-separated fields and drops lines that have fewer or whose first
// field does not end in a colon. Entry 0 of the table has no name, so its eighth read fails and it
// is left out.
std::vector<DynamicSymbol> dynamicSymbols(const std::string& file) {
    std::vector<DynamicSymbol> symbols;
    std::istringstream lines(binutils("readelf", {"--dyn-syms", "-W", file}));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string number, size, bind, visibility;
        DynamicSymbol symbol;
        if (!(fields >> number >> symbol.value >> size >> symbol.type >> bind >> visibility >>
              symbol.section >> symbol.name) ||
            !number.ends_with(":"))
            continue;
        symbol.name = symbol.name.substr(0, symbol.name.find('@'));
        symbols.push_back(symbol);
    }
    return symbols;
}

// Whether the C library's start-up files, linked into every program, are marked for Intel CET.
// Without them the linker marks no program, whatever its own code: Debian 12's are not.
bool startupFilesCarryCet() {
    // The compiler is asked where its start-up files are, since their folder differs between
    // systems. One unmarked file settles the answer, because the linker marks its output only if
    // every object that goes in is marked.
    for (const char* startup : {"Scrt1.o", "crti.o"}) {
        const ServerProcess::Run where = ServerProcess::runProgram(
            CENTRO_C_COMPILER, {std::string("-print-file-name=") + startup});
        // The compiler ends the path with a newline, which would otherwise become part of the file
        // name given to readelf.
        const std::string path = where.output.substr(0, where.output.find('\n'));
        const std::string notes = binutils("readelf", {"-nW", path});
        if (notes.find("IBT, SHSTK") == std::string::npos) return false;
    }
    return true;
}

// CPack takes several seconds and ctest runs each test case in a process of its own, so one
// test case makes the packages once and checks them in steps.
class PackageTest : public ::testing::Test {
protected:
    // The order matters: the package paths are known only after CPack has run, and the root is
    // filled only from those paths. A failed ASSERT leaves SetUp at once, and GoogleTest then
    // skips the test body but still calls TearDown.
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "centro-package.XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        // Set only once the folder exists, so that a non-empty scratch means there is something to
        // delete.
        scratch = pattern;
        const ServerProcess::Run cpack = ServerProcess::runProgram(
            CENTRO_CPACK, {"--config", CENTRO_CPACK_CONFIG, "-B", scratch + "/packages"},
            std::chrono::seconds(240));
        ASSERT_EQ(cpack.exitStatus, 0) << cpack.output << cpack.error;
        for (const auto& entry : fs::directory_iterator(scratch + "/packages")) {
            const std::string name = entry.path().filename().string();
            // The underscore right after the name tells the two packages apart: a file starting
            // with centro-server_ does not start with centro_. The version in the prefix also
            // rules out a package of another version.
            if (name.starts_with("centro_" CENTRO_VERSION "_")) {
                application = entry.path().string();
            }
            if (name.starts_with("centro-server_" CENTRO_VERSION "_")) {
                server = entry.path().string();
            }
        }
        ASSERT_FALSE(application.empty()) << cpack.output;
        ASSERT_FALSE(server.empty()) << cpack.output;
        root = scratch + "/root";
        // Both packages go into the same root, as on a machine with both installed. Extracting
        // with -x only writes the files; the maintainer scripts are not run.
        for (const std::string& package : {application, server}) {
            const ServerProcess::Run unpack =
                ServerProcess::runProgram("dpkg-deb", {"-x", package, root});
            ASSERT_EQ(unpack.exitStatus, 0) << unpack.error;
        }
    }
    void TearDown() override {
        if (!scratch.empty()) {
            fs::remove_all(scratch);
        }
    }

public:
    // The steps are public because the test body belongs to a class derived from PackageTest, and
    // C++ does not let a derived class form a pointer such as &PackageTest::serviceUnitIsSound to
    // a protected member.
    void eachPackageHoldsItsFiles();
    void controlDataNamesVersionDependenciesAndDescription();
    void theUnpackedProgramsRun();
    void desktopEntryAndMetainfoAreValid();
    void serviceUnitIsSound();
    void programsAreHardened();

protected:
    // Asked for a single field, dpkg-deb prints its value without the field's name and ends it
    // with a newline, which is why the exact comparisons below include one.
    std::string field(const std::string& package, const std::string& name) {
        const ServerProcess::Run run = ServerProcess::runProgram("dpkg-deb", {"-f", package, name});
        EXPECT_EQ(run.exitStatus, 0) << run.error;
        return run.output;
    }

    // Empty until SetUp has made the folder; TearDown relies on that.
    std::string scratch;
    // Full paths of the two .deb files, not package names.
    std::string application;
    std::string server;
    std::string root;
};

TEST_F(PackageTest, PackagesHoldWhatTheyShipAndTheirProgramsRun) {
    for (const auto& [name, step] : std::vector<std::pair<const char*, void (PackageTest::*)()>>{
             {"files", &PackageTest::eachPackageHoldsItsFiles},
             {"control data", &PackageTest::controlDataNamesVersionDependenciesAndDescription},
             {"programs", &PackageTest::theUnpackedProgramsRun},
             {"desktop entry and metainfo", &PackageTest::desktopEntryAndMetainfoAreValid},
             {"service unit", &PackageTest::serviceUnitIsSound},
             {"hardening", &PackageTest::programsAreHardened},
         }) {
        // Names the step in each failure message. An ASSERT that fails inside a step returns from
        // that step alone, so the loop goes on and the later steps still report.
        SCOPED_TRACE(name);
        (this->*step)();
    }
}

void PackageTest::eachPackageHoldsItsFiles() {
    struct Entry {
        const char* path;
        bool executable;
    };
    // The flag is checked both ways: a program without the owner's execute bit fails, and so does
    // a library or data file that has it.
    for (const Entry& entry : std::vector<Entry>{
             {"usr/bin/centro", true},
             {"usr/lib/centro/libcentro-http.so", false},
             {"usr/lib/centro/libcentro-secret.so", false},
             {"usr/bin/centro-server", true},
             {"usr/share/applications/centro.desktop", false},
             {"usr/share/icons/hicolor/scalable/apps/centro.svg", false},
             {"usr/share/icons/hicolor/256x256/apps/centro.png", false},
             {"usr/share/metainfo/org.example.centro.metainfo.xml", false},
             {"usr/lib/systemd/system/centro-server.service", false},
             {"etc/centro-server.conf", false},
             {"usr/share/doc/centro/copyright", false},
             {"usr/share/doc/centro-server/copyright", false},
         }) {
        const fs::path path = fs::path(root) / entry.path;
        ASSERT_TRUE(fs::is_regular_file(path)) << entry.path;
        const bool executable =
            (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
        EXPECT_EQ(executable, entry.executable) << entry.path;
    }
    // A PNG of 256 by 256 pixels: the width and height stand in its header chunk.
    const std::string png =
        contents(fs::path(root) / "usr/share/icons/hicolor/256x256/apps/centro.png");
    // The signature takes 8 bytes, the chunk's length and type 4 each, and the width and height 4
    // each: 24 in all, with the width starting at byte 16.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Both numbers are big-endian, so the bytes 0 0 1 0 are 256. The explicit length is needed
    // because the literal holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8));

    // The application's package holds nothing of the server's, and the other way round.
    const ServerProcess::Run listing = ServerProcess::runProgram("dpkg-deb", {"-c", application});
    EXPECT_EQ(listing.output.find("centro-server"), std::string::npos) << listing.output;
    const ServerProcess::Run serverListing = ServerProcess::runProgram("dpkg-deb", {"-c", server});
    std::istringstream serverLines(serverListing.output);
    for (std::string line; std::getline(serverLines, line);) {
        const bool share = line.find("usr/share/") != std::string::npos;
        if (share && !line.ends_with("./usr/share/")) {
            EXPECT_NE(line.find("usr/share/doc/"), std::string::npos) << line;
        }
    }
    for (const char* package : {"centro", "centro-server"}) {
        EXPECT_THAT(contents(fs::path(root) / "usr/share/doc" / package / "copyright"),
                    ::testing::HasSubstr("License: Apache-2.0"))
            << package;
    }
}

void PackageTest::controlDataNamesVersionDependenciesAndDescription() {
    EXPECT_EQ(field(application, "Package"), "centro\n");
    EXPECT_EQ(field(server, "Package"), "centro-server\n");
    for (const std::string& package : {application, server}) {
        EXPECT_EQ(field(package, "Version"), CENTRO_VERSION "\n");
        // Dependencies are matched as substrings, so a version bound after the name, or a longer
        // package name such as libcurl4t64, still counts.
        EXPECT_THAT(field(package, "Depends"), ::testing::HasSubstr("libc6"));
        EXPECT_FALSE(field(package, "Description").empty());
    }
    // Found by dpkg-shlibdeps from the libraries each program links.
    EXPECT_THAT(field(application, "Depends"), ::testing::HasSubstr("libqt6widgets6"));
    // ... and from the modules the application loads when first used.
    EXPECT_THAT(field(application, "Depends"), ::testing::HasSubstr("libcurl4"));
    EXPECT_THAT(field(application, "Depends"), ::testing::HasSubstr("libsecret-1-0"));
    EXPECT_THAT(field(server, "Depends"), ::testing::HasSubstr("libsqlite3-0"));
    // The server has to stay installable on a machine without Qt, so one Qt library linked into it
    // by accident fails here.
    EXPECT_THAT(field(server, "Depends"), ::testing::Not(::testing::HasSubstr("libqt6")));

    const std::string control = scratch + "/control";
    ASSERT_EQ(ServerProcess::runProgram("dpkg-deb", {"-e", server, control}).exitStatus, 0);
    // An exact match: the configuration file is listed, so dpkg keeps an administrator's changes
    // on upgrade, and nothing else is.
    EXPECT_EQ(contents(control + "/conffiles"), "/etc/centro-server.conf\n");
    for (const char* script : {"postinst", "prerm", "postrm"}) {
        const fs::path path = fs::path(control) / script;
        ASSERT_TRUE(fs::exists(path)) << script;
        EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
        // With -n the shell only parses the script, so a syntax error shows without touching the
        // machine's services.
        EXPECT_EQ(ServerProcess::runProgram("sh", {"-n", path.string()}).exitStatus, 0) << script;
        EXPECT_THAT(contents(path), ::testing::HasSubstr("centro-server.service")) << script;
    }
}

void PackageTest::theUnpackedProgramsRun() {
    const std::string centro = root + "/usr/bin/centro";
    const std::string centroServer = root + "/usr/bin/centro-server";
    const ServerProcess::Run appVersion = ServerProcess::runProgram(centro, {"--version"});
    EXPECT_EQ(appVersion.exitStatus, 0) << appVersion.error;
    EXPECT_EQ(appVersion.output, "centro " CENTRO_VERSION "\n");
    const ServerProcess::Run version = ServerProcess::runProgram(centroServer, {"--version"});
    EXPECT_EQ(version.exitStatus, 0) << version.error;
    EXPECT_EQ(version.output, "centro-server " CENTRO_VERSION "\n");
    const ServerProcess::Run help = ServerProcess::runProgram(centroServer, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.output, ServerProcess::run({"--help"}).output);

    // The shipped configuration file, with the scratch folder's database given on the command
    // line, which wins over the file's.
    std::string failure;
    // Port 0 lets the system pick a free port, so the test cannot collide with a server already
    // running; the client below asks the process for the port it got.
    const auto running =
        ServerProcess::start({"--config", root + "/etc/centro-server.conf", "--database",
                              scratch + "/centro.sqlite3", "--listen", "127.0.0.1:0"},
                             {}, failure, centroServer);
    ASSERT_TRUE(running) << failure;
    EXPECT_EQ(
        ApiClient(running->port()).post("/api/usuarios/crear", Forms::user(), std::nullopt).status,
        200);
    // The server is stopped before its database file is looked for, and it must end with status 0
    // when told to terminate.
    EXPECT_EQ(running->terminate(), 0);
    // The file in the scratch folder shows that the command line's path was used in place of the
    // one in the configuration file.
    EXPECT_TRUE(fs::exists(scratch + "/centro.sqlite3"));
}

void PackageTest::desktopEntryAndMetainfoAreValid() {
    const fs::path desktop = fs::path(root) / "usr/share/applications/centro.desktop";
    const fs::path metainfo = fs::path(root) / "usr/share/metainfo/org.example.centro.metainfo.xml";
    const std::string entry = contents(desktop);
    // The newline in each entry pins the end of the value: a line Exec=centro %U would not match.
    for (const char* line : {"Name=Centro\n", "Name[es]=Centro\n", "Exec=centro\n", "Icon=centro\n",
                             "Categories=Office;\n", "Type=Application\n"}) {
        EXPECT_THAT(entry, ::testing::HasSubstr(line));
    }
    EXPECT_THAT(entry, ::testing::ContainsRegex("GenericName\\[es\\]=[^\n]+"));
    // The newest release the metainfo names is this build's version.
    const std::string text = contents(metainfo);
    const std::string releaseTag = "<release version=\"";
    // The first release element in the text is taken as the newest, so a new release has to be
    // added above the older ones.
    const std::size_t release = text.find(releaseTag);
    ASSERT_NE(release, std::string::npos);
    const std::size_t version = release + releaseTag.size();
    EXPECT_EQ(text.substr(version, text.find('"', version) - version), CENTRO_VERSION);
    EXPECT_THAT(text, ::testing::HasSubstr("<launchable type=\"desktop-id\">centro.desktop<"));
    EXPECT_THAT(text, ::testing::HasSubstr("<screenshot type=\"default\">"));

    // Stays false only if neither validator is installed; the step then prints a note instead of
    // failing.
    bool validated = false;
    if (onPath("desktop-file-validate")) {
        const ServerProcess::Run run =
            ServerProcess::runProgram("desktop-file-validate", {desktop.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.output << run.error;
        // The validator can print warnings or hints and still exit with 0, so its output has to be
        // empty as well.
        EXPECT_EQ(run.output + run.error, "");
        validated = true;
    }
    if (onPath("appstreamcli")) {
        // With --no-net the links in the metainfo are not fetched, so the result does not depend
        // on a connection.
        const ServerProcess::Run run = ServerProcess::runProgram(
            "appstreamcli", {"validate", "--no-net", "--pedantic", metainfo.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.output << run.error;
        validated = true;
    }
    if (!validated) {
        std::cout << "desktop-file-validate and appstreamcli are missing: not validated "
                     "(scripts/install-deps installs them)\n";
    }
}

void PackageTest::serviceUnitIsSound() {
    const std::string unit =
        contents(fs::path(root) / "usr/lib/systemd/system/centro-server.service");
    for (const char* line : {"ExecStart=/usr/bin/centro-server --config /etc/centro-server.conf\n",
                             "DynamicUser=yes\n", "StateDirectory=centro-server\n",
                             "ProtectSystem=strict\n", "NoNewPrivileges=yes\n", "PrivateTmp=yes\n",
                             "Restart=on-failure\n", "WantedBy=multi-user.target\n"}) {
        EXPECT_THAT(unit, ::testing::HasSubstr(line));
    }
    // The shipped configuration keeps the database in the unit's state directory.
    EXPECT_THAT(contents(fs::path(root) / "etc/centro-server.conf"),
                ::testing::HasSubstr("\ndatabase = /var/lib/centro-server/centro.sqlite3\n"));
    // Returning here ends the whole step, so checks that do not need systemd-analyze belong above
    // this line.
    if (!onPath("systemd-analyze")) {
        std::cout << "systemd-analyze is missing: the unit is not verified\n";
        return;
    }
    // systemd's own check, with the program it starts taken from the scratch root.
    const std::string copy = scratch + "/centro-server.service";
    std::string started = unit;
    const std::string program = "=/usr/bin/centro-server";
    // systemd-analyze reports a unit whose program does not exist, and /usr/bin/centro-server need
    // not be installed on the test machine. The leading equals sign ties the match to the start of
    // a setting's value.
    started.replace(started.find(program), program.size(), "=" + root + "/usr/bin/centro-server");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before systemd-analyze reads it.
    std::ofstream(copy) << started;
    const ServerProcess::Run verify =
        ServerProcess::runProgram("systemd-analyze", {"verify", copy});
    EXPECT_EQ(verify.exitStatus, 0) << verify.output << verify.error;
}

// Debian's hardening flags, as the packaged files show them.
void PackageTest::programsAreHardened() {
    struct Binary {
        const char* path;
        bool program;
    };
    // Asked once before the loop, as the answer depends on the toolchain and not on the file being
    // looked at.
    const bool cetMarkable = startupFilesCarryCet();
    for (const Binary& binary :
         std::vector<Binary>{{"usr/bin/centro", true},
                             {"usr/bin/centro-server", true},
                             {"usr/lib/centro/libcentro-http.so", false},
                             {"usr/lib/centro/libcentro-secret.so", false}}) {
        SCOPED_TRACE(binary.path);
        const std::string file = root + "/" + binary.path;
        // PIE: a position-independent program is a shared object with an interpreter.
        EXPECT_THAT(binutils("readelf", {"-hW", file}), ::testing::ContainsRegex("Type: +DYN"));
        const std::string segments = binutils("readelf", {"-lW", file});
        // Only programs name an interpreter, the dynamic loader that starts them; the two modules
        // are loaded by a running program and have none.
        if (binary.program) {
            EXPECT_THAT(segments, ::testing::HasSubstr(" INTERP "));
        }
        // Full RELRO: relocations all done at start-up, then read-only.
        EXPECT_THAT(segments, ::testing::HasSubstr(" GNU_RELRO "));
        // Without BIND_NOW the RELRO segment would protect only part of the relocated data, since
        // the entries for lazily bound functions must stay writable.
        EXPECT_THAT(binutils("readelf", {"-dW", file}),
                    ::testing::ContainsRegex("\\(FLAGS\\) +BIND_NOW"));

        const std::vector<DynamicSymbol> symbols = dynamicSymbols(file);
        std::set<std::string> imported;
        for (const DynamicSymbol& symbol : symbols) {
            if (symbol.section == "UND") imported.insert(symbol.name);
        }
        // Code built with the stack protector calls this function when a guard value was
        // overwritten, so the import shows that at least one function in the file has the check.
        EXPECT_TRUE(imported.contains("__stack_chk_fail"));
        // Fortified: the checked variants stand for the calls they guard. The printing family
        // is always replaced; copies only where the compiler cannot prove them safe.
        if (CENTRO_FORTIFIED) {
            // A fortified build calls __snprintf_chk where the source says snprintf, so the plain
            // name among the imports means a call that was not replaced.
            for (const char* unchecked : {"printf", "fprintf", "sprintf", "snprintf", "vsnprintf",
                                          "vfprintf", "vsprintf"}) {
                EXPECT_FALSE(imported.contains(unchecked)) << unchecked;
            }
            // The modules are left out, as they may have no call that needs a checked variant.
            if (binary.program) {
                EXPECT_TRUE(std::ranges::any_of(imported, [](const std::string& name) {
                    return name.starts_with("__") && name.ends_with("_chk");
                })) << "no fortified call imported";
            }
        }
#if defined(__x86_64__)
        // CET: the marking when the platform's start-up files allow it; otherwise the code itself,
        // whose functions begin with the branch target instruction.
        if (cetMarkable) {
            EXPECT_THAT(binutils("readelf", {"-nW", file}),
                        ::testing::ContainsRegex("x86 feature: IBT, SHSTK"));
            // The marking covers the whole file, so the sampling of single functions below is not
            // needed.
            continue;
        }
        int checked = 0;  // a few suffice
        for (const DynamicSymbol& symbol : symbols) {
            if (checked == 8) break;
            // An imported symbol has no code in this file to disassemble, and data symbols hold no
            // instructions.
            if (symbol.section == "UND" || symbol.type != "FUNC") continue;
            ++checked;
            const std::uint64_t start = std::stoull(symbol.value, nullptr, 16);
            // endbr64 is four bytes long, so the window from start to start + 4 holds just the
            // function's first instruction. A value of 0000000000001140 is read as 4416, and
            // objdump gets the decimal addresses 4416 and 4420.
            const std::string code = binutils(
                "objdump", {"-d", "--no-show-raw-insn", "--start-address=" + std::to_string(start),
                            "--stop-address=" + std::to_string(start + 4), file});
            EXPECT_THAT(code, ::testing::HasSubstr("endbr64")) << symbol.name;
        }
        // Without this, a file that exports no function would pass with nothing looked at.
        EXPECT_GT(checked, 0) << "no function exported to look at";
#endif
    }
}

}  // namespace
