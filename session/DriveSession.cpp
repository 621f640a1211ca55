/*
 * Holds the state of one drive connection and the queries made through it. Each ReadParam and
 * Read...Code method passes the session's link object m_pComm and the station to the matching
 * DriveQuery function and returns that result unchanged. Only ReadParam0002 stores its value in
 * the session (m_nParam0002); the rest write to the caller's variable. The auto-refresh checks let
 * commands refuse to start while refresh runs, and TransferContext bundles the link, the document
 * and session fields for group transfers.
 */
#include "session/DriveSession.h"

#include "document/D390DocData.h"
#include "link/DriveQueries.h"
#include "platform/windows/MessageBox.h"
#include "res/StringIds.h"

CDriveSession::CDriveSession(CFrameWindows& windows)
    : m_windows(windows)
{
}

CDriveSession::~CDriveSession() = default;

bool CDriveSession::IsAutoRefreshBusy() const
{
    // The flag alone is not enough. While the atomic cycle counter is above zero, refresh still
    // counts as busy even after m_bAutoRefresh is cleared.
    return m_bAutoRefresh || m_pendingCycles.load() > 0;
}

bool CDriveSession::RefusedWhileAutoRefresh() const
{
    if (!IsAutoRefreshBusy())
        return false;
    // Callers stop on true. The notice is shown here so that no caller has to show its own.
    AfxMessageBox(IDS_AUTO_REFRESH_RUNS, MB_OK);
    return true;
}

GroupTransferContext CDriveSession::TransferContext(CD390DocData& doc)
{
    // The model code comes from the document. The m_nParam0002 value, pressure mode and last error
    // text come from this session.
    return GroupTransferContext{m_pComm, doc, doc.m_nModelCode, m_nParam0002, m_nPressureMode, m_strLastError};
}

int CDriveSession::ReadPasswordState(uint8_t station, bool& passwordActive)
{
    return DriveQuery::ReadPasswordState(m_pComm, station, passwordActive);
}

int CDriveSession::IsDriveRunning(uint8_t station, bool& running)
{
    return DriveQuery::IsDriveRunning(m_pComm, station, running);
}

int CDriveSession::ReadParam0002(uint8_t station)
{
    // Unlike ReadParam0002To, the value lands in m_nParam0002, which TransferContext then passes
    // on to group transfers.
    return DriveQuery::ReadParam0002(m_pComm, station, m_nParam0002);
}

int CDriveSession::ReadParam0002To(uint8_t station, int& value)
{
    return DriveQuery::ReadParam0002(m_pComm, station, value);
}

int CDriveSession::ReadParam0003(uint8_t station, int& value)
{
    return DriveQuery::ReadParam0003(m_pComm, station, value);
}

int CDriveSession::ReadParam0005(uint8_t station, int& value)
{
    return DriveQuery::ReadParam0005(m_pComm, station, value);
}

int CDriveSession::ReadParam0006(uint8_t station, int& value)
{
    return DriveQuery::ReadParam0006(m_pComm, station, value);
}

int CDriveSession::ReadParam0D01(uint8_t station, float& version)
{
    return DriveQuery::ReadParam0D01(m_pComm, station, version);
}

int CDriveSession::ReadParam0201(uint8_t station, int& value)
{
    return DriveQuery::ReadParam0201(m_pComm, station, value);
}

int CDriveSession::ReadParam0200(uint8_t station, int& value)
{
    return DriveQuery::ReadParam0200(m_pComm, station, value);
}

// Parameters 0104 to 0109 share one query, with the last digit passed as the index; for example,
// 0107 passes 7.
int CDriveSession::ReadParam0104(uint8_t station, int& value) { return DriveQuery::ReadParam01(m_pComm, station, 4, value); }
int CDriveSession::ReadParam0105(uint8_t station, int& value) { return DriveQuery::ReadParam01(m_pComm, station, 5, value); }
int CDriveSession::ReadParam0106(uint8_t station, int& value) { return DriveQuery::ReadParam01(m_pComm, station, 6, value); }
int CDriveSession::ReadParam0107(uint8_t station, int& value) { return DriveQuery::ReadParam01(m_pComm, station, 7, value); }
int CDriveSession::ReadParam0108(uint8_t station, int& value) { return DriveQuery::ReadParam01(m_pComm, station, 8, value); }
int CDriveSession::ReadParam0109(uint8_t station, int& value) { return DriveQuery::ReadParam01(m_pComm, station, 9, value); }

int CDriveSession::ReadCapacityCode(uint8_t station, int& capacity)
{
    return DriveQuery::ReadCapacityCode(m_pComm, station, capacity);
}

int CDriveSession::ReadSeriesCode(uint8_t station, int& series)
{
    return DriveQuery::ReadSeriesCode(m_pComm, station, series);
}

int CDriveSession::ReadModelCode(uint8_t station, int& modelCode)
{
    return DriveQuery::ReadModelCode(m_pComm, station, modelCode);
}
