// The toolkit's print dialog closed with Escape while a screen reader
// listens, on every road that opens it: Ctrl+P from the list, Compare's
// Print and Print Preview's Print. As the dialog goes, GTK's object of each
// of its notebook's pages asks the notebook for a tab the page no longer
// has, and GTK says so once a page ("gtk_notebook_get_tab_label: assertion
// 'list != NULL' failed"): a bare GTK program does the same with a reader
// listening, and nothing of the program takes part in it. The program may
// add nothing to it: each road brings no more of these than the toolkit's
// own print operation run on the main window, and no other complaint. Runs
// under openbox on a private session bus.

#include "document/ParamRec.h"
#include "res/CommandIds.h"
#include "tests/common/ShownTopLevel.h"
#include "tests/platformgui/atspi/EscapeWhenFocused.h"
#include "tests/platformgui/atspi/MainWindowUnderAReaderFixture.h"
#include "tests/platformgui/atspi/RunningReader.h"
#include "view/CompareDlg.h"
#include "view/CompareList.h"
#include "view/CompareModeDlg.h"

#include <wx/prntbase.h>

#include <gtk/gtk.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The toolkit's complaint of a page that has left its notebook.
bool IsComplaintOfALeavingNotebookPage(const std::string& domain, const std::string& message)
{
    return domain == "Gtk" && message.find("gtk_notebook_get_tab_label: assertion 'list != NULL' failed") != std::string::npos;
}

bool IsPrintDialog(GtkWindow* window)
{
    return g_str_equal(G_OBJECT_TYPE_NAME(window), "GtkPrintUnixDialog");
}

bool PrintDialogShown()
{
    bool shown = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        shown = shown || (IsPrintDialog(GTK_WINDOW(item->data)) && gtk_widget_get_mapped(GTK_WIDGET(item->data)));
    g_list_free(windows);
    return shown;
}

// What the toolkit said while the print dialog of one road was up and went.
struct Closed {
    bool escaped = false;
    int pageComplaints = 0;
    std::vector<std::string> others;
};

class PrintDialogOnDesktop : public MainWindowUnderAReaderFixture {
protected:
    void SetUp() override
    {
        MainWindowUnderAReaderFixture::SetUp();
        if (IsSkipped())
            return;
        m_answer = [](wxDialog* dialog) {
            if (auto* modes = dynamic_cast<CCompareModeDlg*>(dialog)) {
                modes->m_nMode = kCompareDefaultWithSet; // no drive to read
                return int(wxID_OK);
            }
            return int(wxID_NONE); // shown for real
        };
        // Counted, not failed, while a print dialog closes: the toolkit's
        // own. Anywhere else it fails the test.
        SetExpectedToolkitCritical([this](const std::string& domain, const std::string& message) {
            return m_closing && IsComplaintOfALeavingNotebookPage(domain, message);
        });
        SetToolkitMessageObserver([this](const std::string& domain, const std::string& message) {
            if (!m_closing)
                return;
            if (IsComplaintOfALeavingNotebookPage(domain, message))
                ++m_closing->pageComplaints;
            else if (domain == "Gtk" || domain == "Gdk" || domain == "Atk" || domain == "GLib-GObject")
                m_closing->others.push_back(domain + ": " + message);
        });
    }

    void TearDown() override
    {
        SetToolkitMessageObserver(nullptr);
        SetExpectedToolkitCritical(nullptr);
        MainWindowUnderAReaderFixture::TearDown();
    }

    // Runs open, which brings up the print dialog; Escape closes it.
    Closed OpenAndEscape(const std::function<void()>& open)
    {
        Closed closed;
        m_closing = &closed;
        {
            EscapeWhenFocused cancel(IsPrintDialog);
            open();
            PumpUntil([&] { return cancel.Pressed() && !PrintDialogShown(); }, 20000);
            closed.escaped = cancel.Pressed();
        }
        Pump(500);
        m_closing = nullptr;
        return closed;
    }

    // The toolkit's own print operation, as wx runs it for the program.
    Closed ToolkitAlone()
    {
        return OpenAndEscape([this] {
            GtkPrintOperation* operation = gtk_print_operation_new();
            gtk_print_operation_set_n_pages(operation, 1);
            gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG,
                                    GTK_WINDOW(Frame().GetHandle()), nullptr);
            g_object_unref(operation);
        });
    }

    Closed* m_closing = nullptr;
};

} // namespace

TEST_F(PrintDialogOnDesktop, ClosingItAddsNoComplaintToTheToolkitsOwnOnAnyRoad)
{
    StartWithProject();
    // A set value that differs from its default: Compare has a row to print.
    ParamRec* changed = Doc()->FindParam(0, 1);
    ASSERT_NE(changed, nullptr);
    changed->m_strValue = changed->m_strFactory == "1" ? "2" : "1";
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";
    const Closed alone = ToolkitAlone();
    ASSERT_TRUE(alone.escaped);
    std::cout << "the toolkit's own print dialog: " << alone.pageComplaints << " complaint(s) of a leaving page\n";

    const struct {
        const char* road;
        std::function<void()> open;
    } roads[] = {
        {"Ctrl+P",
         [&] {
             List()->SetFocus();
             Key('P', wxMOD_CONTROL);
         }},
        {"Compare's Print",
         [&] {
             Command(ID_COMPARE);
             CCompareDlg* compare = ShownTopLevel<CCompareDlg>();
             ASSERT_NE(compare, nullptr);
             Click(compare, CCompareDlg::IDC_PRINT);
         }},
        {"Print Preview's Print",
         [&] {
             Command(ID_FILE_PRINT_PREVIEW);
             auto* preview = ShownTopLevel<wxPreviewFrame>();
             ASSERT_NE(preview, nullptr);
             Click(preview->GetControlBar(), wxID_PREVIEW_PRINT);
         }},
    };
    for (const auto& road : roads) {
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(std::string(road.road) + ", time " + std::to_string(time));
            const Closed closed = OpenAndEscape(road.open);
            std::cout << road.road << ", time " << time << ": " << closed.pageComplaints
                      << " complaint(s) of a leaving page\n";
            EXPECT_TRUE(closed.escaped) << "the print dialog had the focus";
            EXPECT_LE(closed.pageComplaints, alone.pageComplaints);
            for (const std::string& other : closed.others)
                ADD_FAILURE() << other;
            for (wxWindow* window : {static_cast<wxWindow*>(ShownTopLevel<CCompareDlg>()),
                                     static_cast<wxWindow*>(ShownTopLevel<wxPreviewFrame>())})
                if (window)
                    window->Close();
            PumpUntil([&] { return !ShownTopLevel<CCompareDlg>() && !ShownTopLevel<wxPreviewFrame>(); }, 5000);
        }
    }
    reader.Finish();
    EXPECT_EQ(reader.ExitCode(), 0) << reader.Errors();
}
