#pragma once
// The chart window of the graph recorder: paints the recorder through the
// renderer, follows the mouse for the cursor and the span arrows, and hands
// right clicks and keys to its owner.

#include "monitor/GraphCurves.h"
#include "platform/a11y/AccessibleTextThrottle.h"

#include <wx/window.h>

#include <functional>

class CGraphCtrl : public wxWindow {
public:
    CGraphCtrl(wxWindow* parent, wxWindowID id, CGraphRecorder& recorder);

    CGraphRecorder& Recorder() { return m_recorder; }
    GraphViewState m_View;
    // The owner's popup menu and key handling.
    std::function<void(const wxPoint& screen)> m_onRightDown;
    std::function<void(wxKeyEvent&)> m_onKeyDown;

    // The arrows and the cursor, as the mouse reaches them (client coordinates).
    void MouseMovedTo(const wxPoint& point);
    void LeftClickAt(const wxPoint& point);
    // The mouse has left the chart: a lit arrow goes dark; the cursor and
    // its read-outs stay until the mouse or the keys move it, or Escape
    // takes it away. (A cursor that a smaller chart leaves outside its plot
    // is not drawn.)
    void MouseLeft();
    // The keyboard's cursor: Left and Right move it a pixel column (ten with
    // Ctrl), Home and End to the plot's ends; it starts mid-plot. Escape
    // takes it away. False for any other key.
    bool MoveCursorByKey(int keyCode, bool ctrl);
    // Where the chart scrolls sideways (a narrow window), its view keeps in
    // sight what the user last asked for (the newest samples of a new
    // recording, the keys' cursor, or the place the user scrolled it to or
    // put the cursor at with the mouse), across new samples and changes of
    // its size.

    // A new recording: the view follows its newest samples.
    void FollowNewestSamples();
    // The user moves the view (its scroll bar, the wheel): it stays where the
    // user puts it; taken back to the right end, where it shows the newest
    // samples while sampling, it follows them again.
    void ViewScrolledByUser();
    // Scrolls what the view keeps in sight into it: after each sample, and
    // after each change of the view's size, which takes back a scroll made at
    // another size (a view that widens for a moment, as a window manager's
    // late notice of an earlier size comes in, ends scrolled less far).
    void KeepAnchorInView();

    // What assistive tools read of the chart: the read-outs at the cursor,
    // "Cursor: name value; ...", empty without a cursor.
    std::string ReadOutText() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    GraphLayout CurrentLayout();

    void UpdateDescription();
    void RemoveCursor();
    // The columns around x the view shows when it follows x.
    wxRect Surroundings(int x, int y) const;
    // The column of the newest sample as drawn; -1 without samples.
    int NewestSampleColumn();

    CGraphRecorder& m_recorder;
    CAccessibleTextThrottle m_readOutWords;
    bool m_bCursorMovedByUser = false; // the next paint's read-outs follow the user's move
    enum class ViewAnchor {
        None,   // where the user scrolled it or placed the cursor with the mouse
        Newest, // the newest samples, while sampling
        Cursor, // the cursor the keys move
    };
    ViewAnchor m_anchor = ViewAnchor::None;
};
