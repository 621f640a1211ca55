#pragma once
// Live windows opened without the program, with the application's filter
// that names their controls for a reader and looks after notebooks leaving,
// as the program runs them.

#include "platform/a11y/Accessibility.h"
#include "tests/monitorgui/LiveWindowFixture.h"

class NamedLiveWindowFixture : public LiveWindowFixture {
protected:
    void SetUp() override
    {
        LiveWindowFixture::SetUp();
        wxEvtHandler::AddFilter(&m_accessibleNames);
    }
    void TearDown() override
    {
        LiveWindowFixture::TearDown();
        wxEvtHandler::RemoveFilter(&m_accessibleNames);
    }

private:
    CAccessibleNamesFilter m_accessibleNames;
};
