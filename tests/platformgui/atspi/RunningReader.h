#pragma once
// A screen reader started before the windows under test open
// (listen_names.py): it runs beside the test process while the test opens,
// focuses and closes windows in its own steps, keeps what it was told as a
// reader does, and on Finish says what it heard and what it then knows.

#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"
#include "tests/platformgui/atspi/AtspiReading.h"
#include "tests/platformgui/atspi/ReaderPress.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stream.h>

#include <chrono>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// One line of listen_names.py: what kind of event (focus, activate, name,
// description, value, known), the object's role, name, description and
// window, and when it came, in seconds of the steady clock.
struct HeardLine {
    std::string kind, role, name, description, window;
    double when = 0;
};

inline double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class RunningReader {
public:
    RunningReader() : m_stop(wxFileName::CreateTempFileName("d390-listen").utf8_string())
    {
        wxRemoveFile(wxString::FromUTF8(m_stop));
        m_process->Redirect();
        const wxString command = wxString::Format("/usr/bin/python3 -B %s/platformgui/atspi/listen_names.py %ld %s",
                                                  D390_TEST_SOURCE_DIR, static_cast<long>(getpid()),
                                                  wxString::FromUTF8(m_stop));
        m_started = wxExecute(command, wxEXEC_ASYNC, m_process.get()) > 0;
        if (m_started)
            PumpUntil([this] { return Drain(), m_listening || m_process->m_ended; }, 30000);
    }

    RunningReader(const RunningReader&) = delete;
    RunningReader& operator=(const RunningReader&) = delete;

    ~RunningReader()
    {
        wxRemoveFile(wxString::FromUTF8(m_stop + ".recall"));
        if (m_started && !m_process->m_ended) {
            // The stop file stays for the reader, which looks for it ten
            // times a second; it lies in the test's own temporary folder.
            wxFile().Create(wxString::FromUTF8(m_stop));
            m_process.release()->Detach(); // it deletes itself when it ends
            return;
        }
        wxRemoveFile(wxString::FromUTF8(m_stop));
    }

    // Listening: the reader registered for its events.
    bool Listening() const { return m_listening; }
    // No accessibility bus to listen on.
    bool NoBus() const { return m_process->m_ended && m_process->m_status == kNoAccessibilityBus; }

    // Lets the windows draw and answer the reader for ms, taking in what it
    // says meanwhile.
    void Pump(long ms)
    {
        PumpUntil([this] { return Drain(), false; }, ms);
    }

    // The reader says what it knows now of every object it heard of: the
    // "known" lines, which Finish returns with the rest.
    bool Recall()
    {
        if (!m_started || m_process->m_ended)
            return false;
        m_recalled = false;
        wxFile().Create(wxString::FromUTF8(m_stop + ".recall"));
        return PumpUntil([this] { return Drain(), m_recalled || m_process->m_ended; }, 30000) && m_recalled;
    }

    // Ends the reader; what it heard, and at the end the "known" lines.
    std::vector<HeardLine> Finish()
    {
        if (m_started && !m_process->m_ended) {
            wxFile().Create(wxString::FromUTF8(m_stop));
            PumpUntil([this] { return Drain(), m_process->m_ended; }, 30000);
        }
        Drain();
        return m_heard;
    }

    long ExitCode() const { return m_process->m_ended ? m_process->m_status : -1; }
    const std::string& Errors() const { return m_errors; }

private:
    static void ReadAvailable(wxInputStream* stream, std::string& into)
    {
        char buffer[4096];
        while (stream && stream->CanRead() && !stream->Eof()) {
            stream->Read(buffer, sizeof buffer);
            const size_t got = stream->LastRead();
            if (got == 0)
                break;
            into.append(buffer, got);
        }
    }

    void Drain()
    {
        if (!m_started)
            return;
        ReadAvailable(m_process->GetInputStream(), m_output);
        ReadAvailable(m_process->GetErrorStream(), m_errors);
        for (std::size_t end; (end = m_output.find('\n')) != std::string::npos;) {
            const std::string line = m_output.substr(0, end);
            m_output.erase(0, end + 1);
            if (line == "listening" || line == "recalled") {
                (line == "listening" ? m_listening : m_recalled) = true;
                continue;
            }
            std::vector<std::string> parts = SplitTabs(line);
            parts.resize(std::max<std::size_t>(parts.size(), 6));
            m_heard.push_back({parts[0], parts[1], parts[2], parts[3], parts[4], std::atof(parts[5].c_str())});
        }
    }

    std::string m_stop;
    std::unique_ptr<ReaderProcess> m_process = std::make_unique<ReaderProcess>();
    bool m_started = false;
    bool m_listening = false;
    bool m_recalled = false;
    std::string m_output, m_errors;
    std::vector<HeardLine> m_heard;
};

// The reader runs; where there is no accessibility bus it is finished and
// the test can skip. A reader that did not start on a bus fails the test.
inline bool ReaderRuns(RunningReader& reader)
{
    if (reader.Listening())
        return true;
    reader.Finish();
    if (!reader.NoBus())
        ADD_FAILURE() << "the reader did not start listening: " << reader.Errors();
    return false;
}
