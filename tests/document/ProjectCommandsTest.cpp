/*
 * Drives the document's project commands from start to finish: new project, save with or without a
 * path, the save question before closing, open, and refusal of paths that are not regular files.
 * The DocTest base gives a test folder and fake windows and message boxes that record prompts,
 * recent files, title, status panes, tree builds and shown texts. Each test runs one command, then
 * checks its result and what the fakes captured. SetUp puts the tables and an initial-values file
 * in the folder, and tests cause failures by deleting or replacing them.
 */
#include "tests/document/DocTestSupport.h"

#include "document/ProjectFile.h"
#include "platform/resources/ResourceModule.h"
#include "tests/common/HostileFiles.h"

#include <filesystem>

class ProjectCommandsTest : public DocTest {
protected:
    // Runs before each test. It writes the same full definition content under all three table
    // names, so whichever one a model reads is present; tests then delete one, as with PARAMS.DAT
    // below.
    void SetUp() override
    {
        for (const char* name : {"PARAM.DAT", "PARAMS.DAT", "PARAMSP.DAT"})
            Write(name, FullDefinitionFile());
        // 01-01 from row 0: column 17 is "init17", everything else "other".
        std::string row = "R0:";
        // There are thirty cells, each followed by a comma including the last. A parameter that
        // reads column 17 gets init17, and reading any other column would give other.
        for (int c = 0; c < 30; ++c)
            row += (c == 17 ? std::string("init17") : std::string("other")) + ",";
        Write("IntialParam.DAT", row + "\n");
    }

    // A project of the model File New was given.
    CD390DocData& NewRq5Doc()
    {
        CD390DocData& doc = NewDoc();
        // Name and code are set as a pair. Later checks expect exactly this name in the model pane
        // and this code as the tree's model.
        doc.m_strModelName = "RQ5 07 A240";
        doc.m_nModelCode = 0x11000C9;
        return doc;
    }
};

TEST_F(ProjectCommandsTest, NewProjectAppliesInitialValuesToSetValues)
{
    CD390DocData& doc = NewRq5Doc();
    ASSERT_TRUE(doc.NewProject());
    EXPECT_EQ(doc.FindParam(1, 1)->m_strValue, "init17");
    EXPECT_EQ(doc.FindParam(1, 1)->m_strFactory, "init17");
    // Without a path, the file-name pane joins resources 61451 and 61458. After a save, the second
    // part becomes the file name, as the save test shows.
    EXPECT_EQ(m_windows.GetStatusPaneText(kPaneFileName), LoadResString(61451) + LoadResString(61458));
    EXPECT_EQ(m_windows.GetStatusPaneText(kPaneModel), LoadResString(61454) + "RQ5 07 A240");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(m_messages.Texts().empty());

    // Each NewProject reads the tables again. With PARAMS.DAT gone, a second document is refused,
    // and the single message names the file's full path.
    std::filesystem::remove(m_folder + "PARAMS.DAT");
    CD390DocData& refused = NewRq5Doc();
    EXPECT_FALSE(refused.NewProject());
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find(m_folder + "PARAMS.DAT"), std::string::npos);
}

TEST_F(ProjectCommandsTest, SaveAsksForAPathOnlyWhenThereIsNone)
{
    CD390DocData& doc = NewRq5Doc();
    ASSERT_TRUE(doc.NewProject());
    doc.SetModifiedFlag(true);

    // The prompt answer starts empty, which the fake dialog treats as cancel. The save fails after
    // one prompt and changes neither the path nor the modified flag.
    EXPECT_FALSE(doc.SaveProject()) << "cancelled";
    EXPECT_EQ(m_windows.m_prompts, 1);
    EXPECT_TRUE(doc.m_strProjectPath.empty());
    EXPECT_TRUE(doc.IsModified());

    // With an answer, the save writes the file, adopts the path, adds it once to recent files, and
    // shows the bare name in the title and the file-name pane.
    m_windows.m_promptAnswer = m_folder + "first.zrv";
    ASSERT_TRUE(doc.SaveProject());
    EXPECT_EQ(m_windows.m_prompts, 2);
    EXPECT_EQ(doc.m_strProjectPath, m_folder + "first.zrv");
    EXPECT_TRUE(std::filesystem::exists(m_folder + "first.zrv"));
    EXPECT_EQ(m_windows.m_recent, (std::vector<std::string>{m_folder + "first.zrv"}));
    EXPECT_EQ(m_windows.m_title, "first.zrv");
    EXPECT_EQ(m_windows.GetStatusPaneText(kPaneFileName), LoadResString(61451) + "first.zrv");
    EXPECT_FALSE(doc.IsModified());

    // A project with a path saves in place without a prompt, so this answer is never used.
    m_windows.m_promptAnswer = m_folder + "unused.zrv";
    ASSERT_TRUE(doc.SaveProject());
    EXPECT_EQ(m_windows.m_prompts, 2) << "the project has a path now";
    EXPECT_FALSE(std::filesystem::exists(m_folder + "unused.zrv"));

    m_windows.m_promptAnswer = m_folder + "second.zrv";
    ASSERT_TRUE(doc.SaveProjectAs());
    EXPECT_EQ(m_windows.m_prompts, 3);
    EXPECT_EQ(doc.m_strProjectPath, m_folder + "second.zrv");

    // A cleared answer means cancel. No cancelled dialog in this test shows a message, which the
    // last check covers.
    m_windows.m_promptAnswer.clear();
    EXPECT_FALSE(doc.SaveProjectAs());
    EXPECT_EQ(doc.m_strProjectPath, m_folder + "second.zrv") << "a cancelled Save As keeps the path";
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ProjectCommandsTest, AFailedSaveIsReportedAndForgetsThePath)
{
    CD390DocData& doc = NewRq5Doc();
    ASSERT_TRUE(doc.NewProject());
    // The folder does not exist, so writing fails. One message names the path, the path is dropped
    // so the next Save prompts again, the project stays modified, and recent files stay empty.
    doc.m_strProjectPath = m_folder + "missing/folder.zrv";
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.SaveProject());
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find(m_folder + "missing/folder.zrv"), std::string::npos);
    EXPECT_TRUE(doc.m_strProjectPath.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(m_windows.m_recent.empty());
}

TEST_F(ProjectCommandsTest, SaveModifiedAsksYesNoCancel)
{
    CD390DocData& doc = NewRq5Doc();
    ASSERT_TRUE(doc.NewProject());
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(m_messages.Texts().empty()) << "an unmodified project closes without asking";

    // No closes without writing, and Cancel keeps the document open. Yes with neither a path nor a
    // dialog answer fails the save and so keeps it open. Otherwise Yes saves to the known path or
    // to the dialog's answer, and then closes.
    struct Case {
        int answer;
        const char* path;    // project path before
        const char* prompt;  // answer of the save dialog; "" cancels
        bool closes;
        bool saved;
    } cases[] = {
        {IDNO, "", "", true, false},
        {IDCANCEL, "", "", false, false},
        {IDYES, "", "", false, false},
        {IDYES, "", "asked.zrv", true, true},
        {IDYES, "known.zrv", "", true, true},
    };
    for (const Case& c : cases) {
        m_messages.Clear();
        // An empty C string leaves the path empty rather than naming the test folder itself.
        doc.m_strProjectPath = *c.path ? m_folder + c.path : "";
        m_windows.m_promptAnswer = *c.prompt ? m_folder + c.prompt : "";
        // Both candidate files are deleted each round, so existence afterwards reflects only this
        // case's save.
        std::filesystem::remove(m_folder + "asked.zrv");
        std::filesystem::remove(m_folder + "known.zrv");
        doc.SetModifiedFlag(true);
        m_messages.Answer(c.answer);
        EXPECT_EQ(doc.SaveModified(), c.closes) << c.answer << " " << c.path << " " << c.prompt;
        // Each case asks once, with resource 61536 in a yes/no/cancel box. MB_TYPEMASK drops the
        // icon and default-button bits before the box type is compared.
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_EQ(m_messages.Messages()[0].text, LoadResString(61536));
        EXPECT_EQ(m_messages.Messages()[0].type & MB_TYPEMASK, unsigned(MB_YESNOCANCEL));
        bool saved = std::filesystem::exists(m_folder + "asked.zrv") || std::filesystem::exists(m_folder + "known.zrv");
        EXPECT_EQ(saved, c.saved) << c.answer << " " << c.path << " " << c.prompt;
    }
}

TEST_F(ProjectCommandsTest, OpenKeepsStoredValuesAndRenewsFactoryDefaults)
{
    CD390DocData& source = NewRq5Doc();
    ASSERT_TRUE(source.NewProject());
    // A value that differs from the initial text shows whether the open keeps what was stored.
    source.FindParam(1, 1)->m_strValue = "stored";
    ASSERT_TRUE(source.SaveProjectFile(m_folder + "p.zrv"));

    // This document starts on another model, so the model checks below show that name and code
    // come from the file.
    CD390DocData& doc = NewDoc();
    doc.m_strModelName = "D390-2P5-Hxx";
    doc.m_nModelCode = 1205;
    ASSERT_TRUE(doc.OpenProject(m_folder + "p.zrv"));
    EXPECT_EQ(doc.FindParam(1, 1)->m_strValue, "stored");
    // The stored value survives, while the factory default is renewed from the initial-values
    // file.
    EXPECT_EQ(doc.FindParam(1, 1)->m_strFactory, "init17");
    EXPECT_EQ(doc.m_bApplyInitParams, 1);
    EXPECT_EQ(doc.m_strProjectPath, m_folder + "p.zrv");
    EXPECT_EQ(doc.m_nModelCode, 0x11000C9);
    EXPECT_EQ(m_windows.GetStatusPaneText(kPaneFileName), LoadResString(61451) + "p.zrv");
    EXPECT_EQ(m_windows.GetStatusPaneText(kPaneModel), LoadResString(61454) + "RQ5 07 A240");
    // There is one tree build, for the file's model code rather than the code the document had
    // before.
    EXPECT_EQ(m_windows.m_treeBuilds, 1);
    EXPECT_EQ(m_windows.m_treeModel, 0x11000C9) << "the tree of the opened project's model";
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ProjectCommandsTest, AFailedOpenChangesNothing)
{
    // The reader refuses these bytes with resource 61579 as the only message. Path, model name,
    // graph selection, frequency index and tree must all stay as set below.
    WriteFileBytes(m_folder + "bad.zrv", std::string("\x0D\0\0\0\x05\0\0\0RQ5", 11));
    CD390DocData& doc = NewRq5Doc();
    doc.m_strProjectPath = m_folder + "open.zrv";
    doc.m_nGraphSel[2] = 7;
    doc.m_nFreqIndex = 1;
    EXPECT_FALSE(doc.OpenProject(m_folder + "bad.zrv"));
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{LoadResString(61579)}));
    EXPECT_EQ(doc.m_strProjectPath, m_folder + "open.zrv");
    EXPECT_EQ(doc.m_strModelName, "RQ5 07 A240");
    EXPECT_EQ(doc.m_nGraphSel[2], 7);
    EXPECT_EQ(doc.m_nFreqIndex, 1);
    EXPECT_EQ(m_windows.m_treeBuilds, 0);
}

namespace {

// Everything an open may change.
std::string ProjectState(const CD390DocData& doc)
{
    // Joins each field checked here into one text: the modified flag as M or -, then one line per
    // graph channel and one per parameter as label=value/factory. A single comparison then catches
    // any change.
    std::string state = doc.m_strModelName + "|" + std::to_string(doc.m_nModelCode) + "|" + doc.m_strProjectPath + "|"
                        + (doc.IsModified() ? "M" : "-") + "|" + std::to_string(doc.m_nFreqIndex) + "|"
                        + doc.m_strPrintTitle + "\n";
    for (int channel = 0; channel < 4; ++channel)
        state += std::to_string(doc.m_nGraphSel[channel]) + doc.m_strGraphSource[channel] + doc.m_strGraphMax[channel] + "\n";
    for (const GroupRec& group : doc.m_Groups)
        for (const ParamRec& param : group.m_Params)
            state += param.m_strLabel + "=" + param.m_strValue + "/" + param.m_strFactory + "\n";
    return state;
}

} // namespace

TEST_F(ProjectCommandsTest, WhatIsNoProjectFileIsRefusedUnreadNamingItAndTheOpenProjectStays)
{
    CD390DocData& source = NewRq5Doc();
    ASSERT_TRUE(source.NewProject());
    source.FindParam(1, 1)->m_strValue = "stored";
    ASSERT_TRUE(source.SaveProjectFile(m_folder + "good.zrv"));
    const std::string good = ReadFileBytes(m_folder + "good.zrv");

    CD390DocData& doc = NewRq5Doc();
    ASSERT_TRUE(doc.NewProject());
    // An unsaved edit, a path, a graph choice and the modified flag make the state distinctive, so
    // any partial read would alter the snapshot.
    doc.FindParam(2, 3)->m_strValue = "unsaved edit";
    doc.m_strProjectPath = m_folder + "open.zrv";
    doc.m_nGraphSel[2] = 7;
    doc.SetModifiedFlag(true);
    const std::string before = ProjectState(doc);
    m_messages.Clear();

    const std::string path = m_folder + "named.zrv";
    for (Hostile kind : kHostileKinds) {
        SCOPED_TRACE(HostileName(kind));
        ASSERT_TRUE(MakeHostile(kind, path, good));
        // It is created before the open and checked right after, so an open that blocked would
        // register as rescued.
        FifoRescue rescue(path);
        EXPECT_FALSE(doc.OpenProject(path));
        EXPECT_FALSE(rescue.Rescued()) << "the open waited for a writer";
        // Each kind has its own reason. Any kind other than FIFO, device link and folder gets the
        // 16 MB size reason.
        const char* reason = kind == Hostile::Fifo            ? "it is a FIFO, not a file"
                             : kind == Hostile::LinkToDevZero ? "it is a device, not a file"
                             : kind == Hostile::Folder        ? "it is a folder, not a file"
                                                              : "it is larger than 16 MB";
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{path + " was not read: " + reason + ". Nothing was changed."});
        // The whole snapshot must match and no tree may be built.
        EXPECT_EQ(ProjectState(doc), before);
        EXPECT_EQ(m_windows.m_treeBuilds, 0);
        m_messages.Clear();
        RemoveHostile(path);
    }

    // Bytes after the end of a project: no version writes them, so the file
    // is damaged or something else was appended.
    for (const std::string& tail : {std::string(1, '\0'), std::string(4096, '\0'), std::string("appended text")}) {
        // A valid project is followed by one zero byte, 4096 zero bytes, or text. Each is refused
        // with the same message, and the snapshot stays unchanged.
        WriteFileBytes(path, good + tail);
        EXPECT_FALSE(doc.OpenProject(path));
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"The project cannot be opened: " + path
                                                               + " goes on after the end of a project and may be damaged."});
        EXPECT_EQ(ProjectState(doc), before);
        m_messages.Clear();
    }
    // After all the refusals the good file still opens, so the document is still usable.
    ASSERT_TRUE(doc.OpenProject(m_folder + "good.zrv"));
    EXPECT_EQ(doc.FindParam(1, 1)->m_strValue, "stored");
}

TEST_F(ProjectCommandsTest, TheLargestProjectTheProgramWritesOpens)
{
    // A full table of 15 groups of 100 parameters, every text at its bound.
    for (const char* name : {"PARAM.DAT", "PARAMS.DAT", "PARAMSP.DAT"})
        Write(name, FullDefinitionFile(100));
    CD390DocData& source = NewRq5Doc();
    ASSERT_TRUE(source.NewProject());
    // Every parameter, graph text and print text holds kProjectTextLimit bytes.
    const std::string full(kProjectTextLimit, 'v');
    for (GroupRec& group : source.m_Groups)
        for (ParamRec& param : group.m_Params)
            param.m_strValue = full;
    for (int channel = 0; channel < 4; ++channel)
        source.m_strGraphSource[channel] = source.m_strGraphMax[channel] = source.m_strGraphMin[channel] = full;
    source.m_strPrintTitle = source.m_strPrintName = source.m_strPrintDepartment = full;
    ASSERT_TRUE(source.SaveProjectFile(m_folder + "largest.zrv"));
    // This is 1500 values at the text limit plus the graph and print texts. The file stays above
    // six million bytes, so the 16 MB refusal seen above must leave room for it.
    EXPECT_GT(ReadFileBytes(m_folder + "largest.zrv").size(), 6000000u);

    CD390DocData& doc = NewDoc();
    ASSERT_TRUE(doc.OpenProject(m_folder + "largest.zrv")) << (m_messages.Texts().empty() ? "" : m_messages.Texts()[0]);
    EXPECT_EQ(doc.FindParam(14, 99)->m_strValue, full);
    EXPECT_EQ(doc.m_strPrintDepartment, full);
}

TEST_F(ProjectCommandsTest, ATableBesideTheProgramThatIsNoFileIsNotWaitedOn)
{
    // PARAMS.DAT itself is made a FIFO or a device link. NewProject must fail without blocking and
    // name the file in one message.
    for (Hostile kind : {Hostile::Fifo, Hostile::LinkToDevZero}) {
        SCOPED_TRACE(HostileName(kind));
        ASSERT_TRUE(MakeHostile(kind, m_folder + "PARAMS.DAT", ""));
        FifoRescue rescue(m_folder + "PARAMS.DAT");
        CD390DocData& doc = NewRq5Doc();
        EXPECT_FALSE(doc.NewProject());
        EXPECT_FALSE(rescue.Rescued());
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_NE(m_messages.Texts()[0].find(m_folder + "PARAMS.DAT"), std::string::npos);
        m_messages.Clear();
        RemoveHostile(m_folder + "PARAMS.DAT");
    }
}
