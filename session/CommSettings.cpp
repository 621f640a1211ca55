/*
 * Holds the serial link settings in globals, mostly as indexes into small tables. It writes them
 * as a four-line text file in the user's settings folder and reads that file back, falling back to
 * the program folder for reading. It reads a five-line hand-over of connection settings that also
 * updates the globals, and builds the sorted list of ports offered for choosing. The file's lines
 * are the port, the baud index, three digits for data bits, parity and stop bits, and the station
 * text. Parsing never fails: an index out of range falls back to its default, and a line of the
 * wrong form leaves its values as they were.
 */
#include "session/CommSettings.h"

#include "platform/files/FileWrite.h"
#include "platform/files/OwnFileRead.h"

#include <libserialport.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string g_strCommPort;
// These start values equal the kDefault constants and ResetCommSettings: 19200 baud, 8 data bits,
// parity code 0, 2 stop bits.
int g_nBaudIndex = 2;
int g_nDataBitsIndex = 1;
int g_nParityIndex = 2;
int g_nStopBitsIndex = 1;
std::string g_strStationText;
std::string g_strAppFolder;

namespace {

constexpr const char* kCommSettingsFile = "lcomfile.ini";

// Four short lines, or a list of adapters; anything larger is not ours.
constexpr std::size_t kSettingsFileBound = 64 * 1024;

constexpr unsigned long kBauds[] = {4800, 9600, 19200, 38400};
constexpr int kDataBits[] = {7, 8};
// The parity table runs backward, index 0 holding code 2 and index 2 code 0, which is why the
// hand-over turns a parity digit p into index 2 - p.
constexpr int kParityCodes[] = {2, 1, 0};
constexpr int kStopBits[] = {1, 2};

constexpr int kDefaultBaudIndex = 2;
constexpr int kDefaultDataBitsIndex = 1;
constexpr int kDefaultParityIndex = 2;
constexpr int kDefaultStopBitsIndex = 1;

// Older files name ports by number; no system has more COM ports than this.
constexpr int kHighestComNumber = 255;

// An index outside the table takes the fallback index: kBauds with index 7 gives kBauds[2] =
// 19200.
template <typename T, std::size_t N>
T ValueOfIndex(const T (&values)[N], int index, int fallback)
{
    if (index < 0 || index >= static_cast<int>(N))
        index = fallback;
    return values[index];
}

int IndexInRange(int value, int count, int fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

bool IsDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string TrimBlanks(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}


// The leading-digits value that the older files were read with, kept within int.
long LeadingNumber(const std::string& text)
{
    // strtol reads an optional sign and leading digits and stops at the first other character:
    // "12abc" gives 12 and "abc" gives 0. The clamp holds a huge value at 100000, so the callers'
    // int casts cannot overflow.
    long value = std::strtol(text.c_str(), nullptr, 10);
    return std::clamp(value, -100000L, 100000L);
}

bool IsOldPortNumber(const std::string& text)
{
    // Digits with at most one leading minus: "3" and "-1" count, while "-" and "COM3" do not.
    return IsDigits(text) || (text.size() > 1 && text[0] == '-' && IsDigits(text.substr(1)));
}

// "COM3" (any case), as hand-over files of the older form name a port.
bool ParseComName(const std::string& text, int* number)
{
    // Needs digits from the fourth character on and at most six characters, so "com3" gives 3 and
    // "COM255" gives 255, while "COM1000" and "COM0" are refused.
    if (text.size() < 4 || !IsDigits(text.substr(3)))
        return false;
    std::string prefix = text.substr(0, 3);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](unsigned char c) { return std::toupper(c); });
    if (prefix != "COM" || text.size() > 6)
        return false;
    *number = std::atoi(text.c_str() + 3);
    return *number >= 1;
}

// An old-form number becomes a device path: "1" gives /dev/ttyS1 and "-1" gives kNetPortName. A
// number above 255 gives an empty port, and any other text is kept as the port name.
std::string PortOfSettingsLine(const std::string& line)
{
    std::string text = TrimBlanks(line);
    if (!IsOldPortNumber(text))
        return text;
    long number = LeadingNumber(text);
    if (number > kHighestComNumber)
        return {};
    return PortPathOfComNumber(static_cast<int>(number));
}

// An unknown rate falls back to index 2, so a hand-over baud of 115200 leaves the globals at 19200
// while the job keeps 115200.
int BaudIndexOf(unsigned long baud)
{
    for (int index = 0; index < 4; ++index)
        if (kBauds[index] == baud)
            return index;
    return kDefaultBaudIndex;
}

} // namespace

void ResetCommSettings()
{
    g_strCommPort.clear();
    g_nBaudIndex = kDefaultBaudIndex;
    g_nDataBitsIndex = kDefaultDataBitsIndex;
    g_nParityIndex = kDefaultParityIndex;
    g_nStopBitsIndex = kDefaultStopBitsIndex;
    g_strStationText.clear();
}

unsigned long BaudOfIndex(int index)
{
    return ValueOfIndex(kBauds, index, kDefaultBaudIndex);
}

int DataBitsOfIndex(int index)
{
    return ValueOfIndex(kDataBits, index, kDefaultDataBitsIndex);
}

int ParityCodeOfIndex(int index)
{
    return ValueOfIndex(kParityCodes, index, kDefaultParityIndex);
}

int StopBitsOfIndex(int index)
{
    return ValueOfIndex(kStopBits, index, kDefaultStopBitsIndex);
}

// Any negative number gives kNetPortName, and 0 gives /dev/ttyS0.
std::string PortPathOfComNumber(int number)
{
    if (number < 0)
        return kNetPortName;
    return "/dev/ttyS" + std::to_string(number);
}

std::string FormatCommSettings()
{
    // The data bits, parity and stop bits indexes share one line with no separator, one digit each
    // while they are in range, and ParseCommSettings reads them back by position.
    std::ostringstream out;
    out << g_strCommPort << '\n'
        << g_nBaudIndex << '\n'
        << g_nDataBitsIndex << g_nParityIndex << g_nStopBitsIndex << '\n'
        << g_strStationText << '\n';
    return out.str();
}

void ParseCommSettings(std::istream& in)
{
    std::string line;
    // A file cut short reads its missing lines as empty. An empty baud line gives LeadingNumber 0
    // and so index 0, not the default.
    ReadSettingsLine(in, line);
    g_strCommPort = PortOfSettingsLine(line);

    ReadSettingsLine(in, line);
    g_nBaudIndex = IndexInRange(static_cast<int>(LeadingNumber(line)), 4, kDefaultBaudIndex);

    // Data bits, parity and stop bits run together; another length leaves them.
    ReadSettingsLine(in, line);
    // "120" sets data bits index 1, parity index 2 and stop bits index 0. A digit out of its
    // range, such as 9, sends only that field to its default.
    if (line.size() == 3 && IsDigits(line)) {
        g_nDataBitsIndex = IndexInRange(line[0] - '0', 2, kDefaultDataBitsIndex);
        g_nParityIndex = IndexInRange(line[1] - '0', 3, kDefaultParityIndex);
        g_nStopBitsIndex = IndexInRange(line[2] - '0', 2, kDefaultStopBitsIndex);
    }

    ReadSettingsLine(in, line);
    // Kept untrimmed, unlike the station line of the hand-over.
    g_strStationText = line;
}

std::string TempFolder()
{
    std::error_code error;
    // This overload reports through error instead of throwing. An error or an empty result falls
    // back to /tmp, and the trailing slash lets callers append a name.
    std::string folder = std::filesystem::temp_directory_path(error).string();
    if (error || folder.empty())
        folder = "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string UserSettingsFolder()
{
    std::string base;
    // XDG_CONFIG_HOME is used when it is absolute, then HOME, then the home folder of the password
    // entry. With none of them absolute, the empty result tells callers there is no folder.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as desktops do.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* user = ::getpwuid(::geteuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
            return {};
        base = std::string(home) + "/.config";
    }
    if (base.back() != '/')
        base += '/';
    return base + "d390/";
}

std::string OpenSettingsFileForReading(const std::string& name, std::string* content)
{
    const std::string userFolder = UserSettingsFolder();
    // The user folder is tried before g_strAppFolder, and an empty folder is skipped. A missing
    // file is passed over silently; one refused or too large is reported and also passed over.
    for (const std::string& folder : {userFolder, g_strAppFolder}) {
        if (folder.empty())
            continue;
        OwnFileRules rules;
        rules.maxBytes = kSettingsFileBound;
        rules.rootMayOwn = folder != userFolder; // an installation's program folder
        std::string reason;
        switch (ReadOwnFile(folder + name, rules, *content, reason)) {
        case OwnFileRead::Read:
            return folder + name;
        case OwnFileRead::Missing:
            break;
        case OwnFileRead::TooLarge:
        case OwnFileRead::Refused:
            ReportIgnoredFile(folder + name, reason);
            break;
        }
    }
    // With no file read, content is cleared and the empty path tells the caller.
    content->clear();
    return {};
}

std::string WriteSettingsFile(const std::string& name, const std::string& content)
{
    const std::string folder = UserSettingsFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "d390: %s not saved: no home folder\n", name.c_str());
        return {};
    }
    std::error_code error;
    // create_directories makes the whole chain, and folders that already exist are not an error.
    std::filesystem::create_directories(folder, error);
    std::string reason;
    if (error) {
        reason = error.message();
    } else if (WriteFileReplacing(folder + name, content, &reason)) {
        return folder + name;
    }
    // The Connect dialog has already reported success of the link itself;
    // the old file stays as it was.
    std::fprintf(stderr, "d390: %s%s not saved: %s\n", folder.c_str(), name.c_str(), reason.c_str());
    return {};
}

bool SaveCommSettings()
{
    return !WriteSettingsFile(kCommSettingsFile, FormatCommSettings()).empty();
}

bool LoadCommSettings()
{
    std::string content;
    // With no file read, the globals keep the values they had; nothing is reset.
    if (OpenSettingsFileForReading(kCommSettingsFile, &content).empty())
        return false;
    std::istringstream in(content);
    ParseCommSettings(in);
    return true;
}

// Natural order: runs of digits compare by value, so ttyS2 sorts before ttyS10, and other
// characters compare as unsigned bytes. The result is -1, 0 or 1.
int ComparePortNames(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        bool digitA = std::isdigit(static_cast<unsigned char>(a[i]));
        bool digitB = std::isdigit(static_cast<unsigned char>(b[j]));
        if (digitA && digitB) {
            std::size_t endA = a.find_first_not_of("0123456789", i);
            std::size_t endB = b.find_first_not_of("0123456789", j);
            if (endA == std::string::npos)
                endA = a.size();
            if (endB == std::string::npos)
                endB = b.size();
            // Compare the values digit string to digit string, so no length overflows.
            std::string numA = a.substr(i, endA - i);
            std::string numB = b.substr(j, endB - j);
            // Leading zeros are dropped before the lengths are compared, so "007" and "7" tie, and
            // a run of zeros alone becomes empty. A longer remaining run is the larger value.
            numA.erase(0, std::min(numA.find_first_not_of('0'), numA.size()));
            numB.erase(0, std::min(numB.find_first_not_of('0'), numB.size()));
            if (numA.size() != numB.size())
                return numA.size() < numB.size() ? -1 : 1;
            if (int order = numA.compare(numB))
                return order < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name runs out first, the longer one sorts after: ttyS comes before ttyS1.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    // Byte order settles names that tie on the walk: "ttyS01" sorts before "ttyS1" because '0' is
    // less than '1', so 0 is returned only for equal texts.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1); // "ttyS01" and "ttyS1" stay apart
}

// ports must already be in ComparePortNames order; a name already present is not added a second
// time.
void InsertPortSorted(std::vector<std::string>& ports, const std::string& name)
{
    auto place = std::lower_bound(ports.begin(), ports.end(), name,
                                  [](const std::string& a, const std::string& b) { return ComparePortNames(a, b) < 0; });
    if (place != ports.end() && *place == name)
        return;
    ports.insert(place, name);
}

std::vector<std::string> ListSystemSerialPorts()
{
    std::vector<std::string> names;
    sp_port** list = nullptr;
    // A failed listing gives an empty list, not an error.
    if (sp_list_ports(&list) != SP_OK)
        return names;
    for (sp_port** port = list; *port; ++port) {
        if (const char* name = sp_get_port_name(*port))
            names.emplace_back(name);
    }
    sp_free_port_list(list);
    return names;
}

// The system ports are sorted with duplicates dropped, the wanted port is added if absent, and
// kNetPortName goes last. selection is the position of the wanted port, or 0 when none is wanted.
// For example, /dev/ttyS10 and /dev/ttyS2 with /dev/ttyUSB0 wanted give /dev/ttyS2, /dev/ttyS10,
// /dev/ttyUSB0 and kNetPortName, with selection 2.
std::vector<std::string> BuildPortList(const std::vector<std::string>& systemPorts, const std::string& wanted,
                                       int* selection)
{
    std::vector<std::string> ports;
    for (const std::string& name : systemPorts)
        if (!name.empty() && name != kNetPortName)
            InsertPortSorted(ports, name);
    if (!wanted.empty() && wanted != kNetPortName)
        InsertPortSorted(ports, wanted);
    ports.emplace_back(kNetPortName);
    int index = 0;
    if (!wanted.empty())
        index = static_cast<int>(std::find(ports.begin(), ports.end(), wanted) - ports.begin());
    if (selection)
        *selection = index;
    return ports;
}

// Reads five lines: the port, the baud rate, the three link digits, the station and a frequency
// flag. Each field also updates its global where it fits the tables, so FormatCommSettings
// afterwards gives the hand-over's values.
HandOverConnect ReadHandOverConnect(std::istream& in)
{
    HandOverConnect job;
    std::string line;

    ReadSettingsLine(in, line);
    job.port = TrimBlanks(line);
    int number = 0;
    // A COM name counts from 1 and the device from 0, so COM3 becomes /dev/ttyS2.
    if (ParseComName(job.port, &number))
        job.port = PortPathOfComNumber(number - 1);
    g_strCommPort = job.port;

    ReadSettingsLine(in, line);
    // A negative value becomes 0 before the unsigned cast.
    job.baud = static_cast<unsigned long>(std::max(0L, LeadingNumber(line)));
    g_nBaudIndex = BaudIndexOf(job.baud);

    // Three digits: data bits, parity (0 none, 1 odd, 2 even), stop bits. A digit
    // that is none of those leaves its index, and goes to the link as it is.
    ReadSettingsLine(in, line);
    line = TrimBlanks(line);
    // A missing or non-digit character keeps the value the job already holds for that field.
    auto digit = [&line](std::size_t at, int fallback) {
        return at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) ? line[at] - '0' : fallback;
    };
    job.dataBits = digit(0, job.dataBits);
    job.parity = digit(1, job.parity);
    job.stopBits = digit(2, job.stopBits);
    if (job.dataBits == 7 || job.dataBits == 8)
        g_nDataBitsIndex = job.dataBits - 7;
    // Parity p maps to index 2 - p: p = 0 gives index 2, whose code in kParityCodes is 0 again.
    if (job.parity >= 0 && job.parity <= 2)
        g_nParityIndex = 2 - job.parity;
    if (job.stopBits == 1 || job.stopBits == 2)
        g_nStopBitsIndex = job.stopBits - 1;

    ReadSettingsLine(in, line);
    job.stationText = TrimBlanks(line);
    // The station is the leading number of the trimmed text, so "5 main" gives 5; the text itself
    // goes to the global.
    job.station = static_cast<int>(LeadingNumber(job.stationText));
    g_strStationText = job.stationText;

    ReadSettingsLine(in, line);
    // Only a leading number of exactly 1 selects index 1; anything else, a missing line included,
    // gives 0.
    job.freqIndex = LeadingNumber(line) == 1 ? 1 : 0;
    return job;
}

// The lines are joined with newlines so that the stream overload splits them back in the same
// order.
HandOverConnect ReadHandOverConnect(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    std::istringstream in(text);
    return ReadHandOverConnect(in);
}

bool ReadSettingsLine(std::istream& in, std::string& line)
{
    // At the end of input line is cleared, so a caller reading past the end gets empty lines.
    if (!std::getline(in, line)) {
        line.clear();
        return false;
    }
    // A carriage return before the newline is dropped, so files with CRLF line ends parse the
    // same.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
