// A reader's action, as the accessibility bridge gives it (AtkAction's
// do_action inside the bus's call), answers at once and runs after the call,
// from the main loop: a button's press and a list row's "activate" run only
// once the call has returned, and not at all when the window closed, hid or
// greyed the control meanwhile. A control that cannot act now says so at
// once. Real toolkit windows; the reader's road itself is tested over AT-SPI
// (ReaderActionsReturnAtOnceTest).

#include "platform/a11y/ReaderActionsAfterCall.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

namespace {

// What happens to the window between the reader's call and the loop's next turn.
enum class Meanwhile { Nothing, ControlGreyed, WindowHidden, WindowDestroyed };

struct ActionCase {
    const char* what;
    bool greyedBefore; // the control cannot act when the call comes
    Meanwhile meanwhile;
    bool answered; // what the call answers
    bool runs;
};

const std::vector<ActionCase>& Cases()
{
    static const std::vector<ActionCase> cases = {
        {"a control of a shown window", false, Meanwhile::Nothing, true, true},
        {"a control greyed before the call", true, Meanwhile::Nothing, false, false},
        {"a control greyed after the call", false, Meanwhile::ControlGreyed, true, false},
        {"a control whose window hid after the call", false, Meanwhile::WindowHidden, true, false},
        {"a control whose window was destroyed after the call", false, Meanwhile::WindowDestroyed, true, false},
    };
    return cases;
}

class ReaderActionsAfterCallTest : public ::testing::Test {
protected:
    void Open()
    {
        CReaderActionsAfterCall::Install();
        m_window = new wxFrame(nullptr, wxID_ANY, "reader's window", wxPoint(50, 50), wxSize(300, 240));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_button = new wxButton(m_window, wxID_ANY, "Press");
        m_list = new wxDataViewListCtrl(m_window, wxID_ANY);
        m_list->AppendTextColumn("Parameter");
        for (const char* row : {"00-00", "00-01", "00-02"}) {
            wxVector<wxVariant> values;
            values.push_back(wxVariant(row));
            m_list->AppendItem(values);
        }
        sizer->Add(m_button);
        sizer->Add(m_list, 1, wxEXPAND);
        m_window->SetSizer(sizer);
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_ran.push_back("press"); });
        m_list->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& event) {
            m_ran.push_back("activate " + std::to_string(m_list->ItemToRow(event.GetItem())));
        });
        m_window->Show();
        PumpUntil([this] { return m_window->IsShownOnScreen(); }, 2000);
        PumpUntil(nullptr, 100);
    }

    void Close()
    {
        if (m_window)
            delete m_window.get();
        for (AtkObject* cell : m_cells)
            g_object_unref(cell);
        m_cells.clear();
    }

    void TearDown() override { Close(); }

    // Runs the loop until what the call left for it has run: the loop's
    // idle time comes only after it.
    static void LetTheCallsWorkRun()
    {
        bool idle = false;
        g_idle_add(
            [](gpointer data) {
                *static_cast<bool*>(data) = true;
                return G_SOURCE_REMOVE;
            },
            &idle);
        PumpUntil([&idle] { return idle; }, 5000);
    }

    // The button's own action.
    AtkAction* ButtonAction() { return ATK_ACTION(gtk_widget_get_accessible(m_button->GetHandle())); }

    // Row 2's first cell, and the index of its "activate".
    AtkAction* RowAction(int& index)
    {
        GtkWidget* tree = nullptr;
        std::vector<GtkWidget*> pending{m_list->GetHandle()};
        while (!pending.empty() && !tree) {
            GtkWidget* widget = pending.back();
            pending.pop_back();
            if (GTK_IS_TREE_VIEW(widget))
                tree = widget;
            else if (GTK_IS_CONTAINER(widget)) {
                GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
                for (GList* child = children; child; child = child->next)
                    pending.push_back(GTK_WIDGET(child->data));
                g_list_free(children);
            }
        }
        if (!tree)
            return nullptr;
        AtkObject* cell = atk_table_ref_at(ATK_TABLE(gtk_widget_get_accessible(tree)), 2, 0);
        if (!cell || !ATK_IS_ACTION(cell))
            return nullptr;
        m_cells.push_back(cell); // released as the window closes
        for (index = 0; index < atk_action_get_n_actions(ATK_ACTION(cell)); ++index)
            if (std::string(atk_action_get_name(ATK_ACTION(cell), index)) == "activate")
                return ATK_ACTION(cell);
        return nullptr;
    }

    void Prepare(const ActionCase& test)
    {
        if (test.greyedBefore) {
            m_button->Disable();
            m_list->Disable();
        }
    }

    void Meanwhile(const ActionCase& test)
    {
        switch (test.meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::ControlGreyed:
            m_button->Disable();
            m_list->Disable();
            break;
        case Meanwhile::WindowHidden:
            m_window->Hide();
            break;
        case Meanwhile::WindowDestroyed:
            delete m_window.get();
            break;
        }
    }

    wxWeakRef<wxFrame> m_window;
    wxButton* m_button = nullptr;
    wxDataViewListCtrl* m_list = nullptr;
    std::vector<std::string> m_ran;
    std::vector<AtkObject*> m_cells;
};

} // namespace

TEST_F(ReaderActionsAfterCallTest, AButtonsPressRunsAfterTheCallOnlyWhileItCanAct)
{
    for (const ActionCase& test : Cases()) {
        SCOPED_TRACE(test.what);
        Open();
        Prepare(test);
        m_ran.clear();
        const gboolean answered = atk_action_do_action(ButtonAction(), 0);
        EXPECT_EQ(answered != FALSE, test.answered);
        EXPECT_TRUE(m_ran.empty()) << "ran inside the call";
        Meanwhile(test);
        LetTheCallsWorkRun();
        EXPECT_EQ(m_ran, test.runs ? std::vector<std::string>{"press"} : std::vector<std::string>{});
        Close();
    }
}

TEST_F(ReaderActionsAfterCallTest, AListRowsActivateRunsAfterTheCallOnlyWhileItCanAct)
{
    for (const ActionCase& test : Cases()) {
        SCOPED_TRACE(test.what);
        Open();
        Prepare(test);
        int index = -1;
        AtkAction* row = RowAction(index);
        ASSERT_NE(row, nullptr) << "the row has no \"activate\"";
        m_ran.clear();
        const gboolean answered = atk_action_do_action(row, index);
        EXPECT_EQ(answered != FALSE, test.answered);
        EXPECT_TRUE(m_ran.empty()) << "ran inside the call";
        Meanwhile(test);
        LetTheCallsWorkRun();
        EXPECT_EQ(m_ran, test.runs ? std::vector<std::string>{"activate 2"} : std::vector<std::string>{});
        Close();
    }
}
