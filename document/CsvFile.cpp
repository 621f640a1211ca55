/*
 * Reads and writes comma-separated text through a raw file descriptor. Opening to read goes
 * through CRegularFile's checks; opening to write or create uses open directly. ReadLine returns
 * one line per CR from a 64 KiB buffer and drops LF bytes. It returns TooLarge once the bytes of
 * text or the lines counted since opening pass the kReadMax limits. Close resets all of this, so
 * each open starts the counts afresh. Writing joins lines with CRLF and cells with commas.
 */
#include "document/CsvFile.h"

#include "platform/files/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

CCsvFile::CCsvFile() = default;

CCsvFile::~CCsvFile()
{
    Close();
}

// Any flags without write or create open to read, and the refusal text is discarded. Create alone
// opens read-only but still truncates the file.
bool CCsvFile::Open(const std::string& path, unsigned flags)
{
    Close();
    if (!(flags & (modeWrite | modeCreate))) {
        std::string refusal;
        return OpenToRead(path, refusal) == FileCheck::Ok;
    }
    int oflags = O_CLOEXEC;
    if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate)
        oflags |= O_CREAT | O_TRUNC;
    int fd;
    // Retried while the call is interrupted by a signal.
    do {
        fd = ::open(path.c_str(), oflags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // The earlier file was already closed, so after a failure the object stays closed.
    m_fd = fd;
    m_strPath = path;
    return true;
}

// For NotRegular and TooLarge the refusal text is built from the path; other failures use
// CRegularFile's reason. errno is set to the OS error before returning. On success, Release hands
// the descriptor to this object.
FileCheck CCsvFile::OpenToRead(const std::string& path, std::string& refusal, std::uint64_t maxBytes)
{
    Close();
    refusal.clear();
    CRegularFile file;
    FileRules rules;
    rules.maxBytes = maxBytes;
    FileCheck check = file.Open(path, rules);
    if (check == FileCheck::NotRegular || check == FileCheck::TooLarge)
        refusal = file.RefusalText(path);
    else if (check != FileCheck::Ok)
        refusal = file.Reason();
    if (check != FileCheck::Ok) {
        errno = file.OsError();
        return check;
    }
    m_fd = file.Release();
    m_strPath = path;
    return FileCheck::Ok;
}

// Works on an already closed file. It clears the buffer and every read counter, as well as the
// descriptor and path.
void CCsvFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_strPath.clear();
    m_buffer.reset();
    m_pos = m_end = 0;
    m_atEnd = false;
    m_lineCount = m_textBytes = 0;
}

// Puts CRLF between lines and none after the last: {"a","b"} gives "a\r\nb", and an empty vector
// gives an empty string.
std::string CCsvFile::JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

bool CCsvFile::WriteLines(const std::vector<std::string>& lines)
{
    const std::string out = JoinLines(lines);
    return WriteAll(m_fd, out.data(), out.size());
}

// Separates cells with commas and adds nothing else: {"x","","y"} gives "x,,y".
std::string CCsvFile::JoinRow(std::vector<std::string> cells)
{
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) {
        row += cells[i];
        if (i + 1 < cells.size())
            row += ',';
    }
    return row;
}

// Appends to lines without clearing it. Any result other than Line or End returns false and keeps
// the lines read so far.
bool CCsvFile::ReadLines(std::vector<std::string>& lines)
{
    std::string line;
    for (;;) {
        switch (ReadLine(line, LineBounds())) {
        case LineRead::Line:
            lines.push_back(std::move(line));
            continue;
        case LineRead::End:
            return true;
        default:
            return false;
        }
    }
}

// The 64 KiB buffer is allocated once and reused. A read of zero bytes marks the end. A read error
// leaves the buffer positions as they were.
bool CCsvFile::Fill()
{
    constexpr std::size_t kPiece = 64 * 1024;
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(kPiece);
    for (;;) {
        ssize_t got = ::read(m_fd, m_buffer.get(), kPiece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        m_pos = 0;
        m_end = static_cast<std::size_t>(got);
        m_atEnd = got == 0;
        return true;
    }
}

// A line ends at a CR, and an LF is simply dropped, so "ab\ncd\r" yields "abcd". Limits: maxBytes
// for one line, kReadMaxTextBytes and kReadMaxRows for the whole file, and maxCellBytes for each
// cell when it is set.
CCsvFile::LineRead CCsvFile::ReadLine(std::string& line, const LineBounds& bounds)
{
    line.clear();
    std::size_t cell = 0;
    while (!m_atEnd) {
        if (m_pos == m_end) {
            if (!Fill())
                return LineRead::Failed;
            continue;
        }
        const char* piece = m_buffer.get();
        // Fast path: with no cell limit, text is copied in runs instead of byte by byte.
        if (bounds.maxCellBytes == SIZE_MAX) {
            // No cells to count: whole runs up to the next CR or LF at once.
            const char* from = piece + m_pos;
            const char* end = piece + m_end;
            // CR is searched in the rest of the piece and LF only before it, so a run ends at the
            // first LF, the first CR, or the end of the piece.
            const char* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
            const char* stop = cr ? cr : end;
            const char* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(stop - from)));
            const char* run = lf ? lf : stop;
            const std::size_t length = static_cast<std::size_t>(run - from);
            const std::size_t room = bounds.maxBytes - line.size();
            // The line is cut at maxBytes and m_pos stops at the cut, so the next call continues
            // from the middle of that line.
            if (length > room) {
                line.append(from, room);
                m_pos += room;
                return LineRead::LineTooLong;
            }
            if ((m_textBytes += length) > kReadMaxTextBytes)
                return LineRead::TooLarge;
            line.append(from, length);
            m_pos += length;
            // run == stop with cr set means the run ended on a CR, which is consumed and ends the
            // line.
            if (run == stop && cr) {
                ++m_pos;
                if (++m_lineCount > static_cast<std::size_t>(kReadMaxRows))
                    return LineRead::TooLarge;
                return LineRead::Line;
            }
            // An LF is skipped and the loop goes on, refilling the buffer when the piece is used
            // up.
            if (lf)
                ++m_pos;
            continue;
        }
        while (m_pos < m_end) {
            const char c = piece[m_pos++];
            if (c == '\r') {
                if (++m_lineCount > static_cast<std::size_t>(kReadMaxRows))
                    return LineRead::TooLarge;
                return LineRead::Line;
            }
            if (c == '\n')
                continue;
            // The line-length check comes before the text count, so an overlong byte is never
            // counted.
            if (line.size() >= bounds.maxBytes)
                return LineRead::LineTooLong;
            if (++m_textBytes > kReadMaxTextBytes)
                return LineRead::TooLarge;
            line += c;
            // cell counts the non-NUL bytes since the last comma. With maxCellBytes 3, "ab,abcd"
            // fails at the 'd'.
            if (c == ',')
                cell = 0;
            else if (c != '\0' && ++cell > bounds.maxCellBytes)
                return LineRead::LineTooLong;
        }
    }
    // A last line counts only when it holds text before its first NUL.
    if (line.empty() || line[0] == '\0') {
        // A remainder that starts with NUL is dropped entirely, even if text follows the NUL.
        line.clear();
        return LineRead::End;
    }
    if (++m_lineCount > static_cast<std::size_t>(kReadMaxRows))
        return LineRead::TooLarge;
    return LineRead::Line;
}

// Splits on commas and drops NUL bytes, appending to cells. A trailing empty cell is not added:
// "a,b," gives {"a","b"}, "a,,b" gives {"a","","b"}, and "" adds nothing. The result is always
// true.
bool CCsvFile::SplitRow(std::string line, std::vector<std::string>& cells)
{
    std::string cell;
    for (char c : line) {
        if (c == ',') {
            cells.push_back(cell);
            cell.clear();
        } else if (c != '\0') {
            cell += c;
        }
    }
    if (!cell.empty())
        cells.push_back(cell);
    return true;
}
