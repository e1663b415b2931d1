/*
 * Checks copying, cutting and pasting one point of a peg's motion path, from the bytes on the
 * clipboard to the undo steps and the Paste Special dialog. A point travels as 48 bytes, twelve
 * big-endian floats, which the tests read and write raw so that they can compare exact content and
 * supply damaged data. The fixture gives the path four points, and the tests select one and run
 * the manager's commands on it. The dialog remembers its boxes in static flags that outlive a
 * test, so the setup puts them back each time.
 */
#include "app/sceneplanning/SP_SplinePointClipboard.h"
#include "app/sceneplanning/CPasteSpecialDlg.h"
#include "app/sceneplanning/support/MotionToolFixture.h"

#include "document/commands/DC_SplineCommand.h"
#include "document/motion/CCatmullPoint.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/platform/PL_Clipboard.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

using namespace sceneplanning_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Paths with inner points locked in time at frames 3 and 6, the motion tool chosen in the top view.
class SplinePointClipboardTest : public MotionToolFixture
{
protected:
    void SetUp() override
    {
        MotionToolFixture::SetUp();
        BuildWith(&topView, "TopView");
        // The return value is the index of the new point. With the two ends the path then has
        // points 0 to 3, where 1 lies at frame 3 and 2 at frame 6; the tests rely on these
        // numbers.
        ASSERT_EQ(Tool()->AddControlPoint(manager->GetToolContext(), C3DPoint(-1000.0f, 200.0f, 0.0f), 3.0, true), 1);
        ASSERT_EQ(Tool()->AddControlPoint(manager->GetToolContext(), C3DPoint(1500.0f, -300.0f, 50.0f), 6.0, true), 2);
        // These flags are static, so values left by an earlier test would decide which boxes start
        // ticked. The setup turns on position, rotation and scale, and turns off tension,
        // continuity, bias and pivot.
        CPasteSpecialDlg::m_shouldPasteMotionX = CPasteSpecialDlg::m_shouldPasteMotionY =
            CPasteSpecialDlg::m_shouldPasteMotionZ = true;
        CPasteSpecialDlg::m_shouldPasteTension = CPasteSpecialDlg::m_shouldPasteContinuity =
            CPasteSpecialDlg::m_shouldPasteBias = CPasteSpecialDlg::m_shouldPastePivotPoint = false;
        CPasteSpecialDlg::m_shouldPasteRotation = CPasteSpecialDlg::m_shouldPasteScaleX =
            CPasteSpecialDlg::m_shouldPasteScaleY = true;
    }

    // Gives an empty vector when the clipboard holds no data in the point format, so a size check
    // also shows that nothing was copied.
    static Bytes ClipboardBytes()
    {
        DB_MemFile stream;
        if (!PL_Clipboard::GetData(stream, GetSplinePointClipboardFormat()))
            return {};
        // Starts at the stream's position and not at the start of its buffer, so only the part
        // still to be read is returned.
        return Bytes(stream.GetBuffer() + stream.GetPos(), stream.GetBuffer() + stream.GetLength());
    }
    // Writes the bytes as they are, without the record's own encoder, so that a test can supply
    // data which the program itself would not write.
    static void PutOnClipboard(Bytes const& bytes)
    {
        DB_MemFile stream;
        stream.Write(bytes.data(), bytes.size());
        PL_Clipboard::SetData(stream, GetSplinePointClipboardFormat());
    }
    // Builds the expected bytes independently of ToBytes and of the machine's byte order. For
    // example, 1.0 has the bits 0x3F800000 and gives 3F 80 00 00.
    static Bytes BigEndian(std::vector<float> const& values)
    {
        Bytes bytes;
        for (float value : values) {
            auto const bits = std::bit_cast<std::uint32_t>(value);
            for (int shift : {24, 16, 8, 0})
                bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
        return bytes;
    }

    // Runs one update handler, named by a member pointer, on a fresh command object and returns
    // the result, so that no text or state remains from an earlier query.
    GUT_CmdUI StateOf(void (SP_ScenePlanningToolManager::*update)(GUT_CmdUI*))
    {
        GUT_CmdUI cmdUI;
        (manager.get()->*update)(&cmdUI);
        return cmdUI;
    }
    // Looks a label up by its key, so the checks hold whatever the wording in the string table is.
    static UT_String Text(char const* key) { return UT_LoadString(UT_String(key), "SPT_Strings"); }

    // Answers the next modal dialog: checks exactly the named boxes (all when empty) and presses OK or Cancel.
    static void AnswerDialog(std::vector<QString> checked, bool ok)
    {
        // Must be queued before the dialog opens, because the command that opens it blocks until
        // it closes. The timer then fires in the dialog's own event loop. The list is captured by
        // value, since this function has returned by then.
        QTimer::singleShot(0, [checked, ok] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            // A click toggles, so only enabled boxes whose state differs from the wanted one are
            // clicked. With an empty list the boxes stay as the dialog set them.
            if (!checked.empty())
                for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                    if (box->isEnabled() && box->isChecked() != (std::find(checked.begin(), checked.end(),
                                                                           box->objectName()) != checked.end()))
                        box->click();
            auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
            (ok ? buttons->OKButton() : buttons->CancelButton())->click();
        });
    }

    // Takes a frame counted from the peg's start and adds the start frame for the command. It goes
    // through the undo manager and so adds a step of its own; tests take their undo count after
    // calling it.
    void SetScaleNSKey(int frame, double value)
    {
        DC_UpdateSplineCommand::unSplineData_t data;
        data.frame = frame + peg->GetStartFrame();
        data.nsValue = value;
        DC_UpdateSplineCommand command(m_project.get(), peg->GetLevelId(), DC_UpdateSplineCommand::eScaleNS, data,
                                       m_project->GetCurrentDopeSheet()->GetId());
        ASSERT_TRUE(m_project->GetUndoRedoManager()->ExecuteCommand(&command, UT_String(u"key")));
    }
};

} // namespace

TEST(SplinePointClipboardInfoTest, TheRecordIsTwelveBigEndianFloatsAndReadsBackAlike)
{
    SP_SplinePointClipboardInfo info;
    info.position = C3DPoint(1.0f, -2.0f, 0.5f);
    info.tension = 0.25f;
    info.rotation = 90.0f;
    info.scaleNS = 2.0f;
    SP_SplinePointClipboardInfo::Bytes const bytes = info.ToBytes();
    // The first four floats: 1.0, -2.0 and 0.5 for the position, then 0.25 for the tension. This
    // fixes both the order of the fields and the byte order.
    std::uint8_t const golden[16] = {0x3F, 0x80, 0, 0, 0xC0, 0x00, 0, 0, 0x3F, 0x00, 0, 0, 0x3E, 0x80, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(golden), std::end(golden), bytes.begin()));
    // The rotation is the tenth float, so it starts at byte 9 * 4 = 36.
    EXPECT_EQ(bytes[36], 0x42); // 90.0 = 0x42B40000
    EXPECT_EQ(bytes[37], 0xB4);

    SP_SplinePointClipboardInfo const back = SP_SplinePointClipboardInfo::FromBytes(bytes.data(), bytes.size());
    // Comparing the encoded bytes covers all twelve fields at once, including those left at their
    // defaults.
    EXPECT_EQ(back.ToBytes(), bytes);
}

TEST(SplinePointClipboardInfoTest, DataOfAnotherLengthOrWithANonFiniteValueIsRefused)
{
    SP_SplinePointClipboardInfo::Bytes const good = SP_SplinePointClipboardInfo().ToBytes();
    // One byte short and, below, one byte long: the length must be exactly 48, so a longer record
    // is not cut down to fit.
    EXPECT_THROW(SP_SplinePointClipboardInfo::FromBytes(good.data(), 47), std::runtime_error);
    std::vector<std::uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    EXPECT_THROW(SP_SplinePointClipboardInfo::FromBytes(longer.data(), longer.size()), std::runtime_error);
    // The length is right here, so the null pointer alone must cause the refusal.
    EXPECT_THROW(SP_SplinePointClipboardInfo::FromBytes(nullptr, 48), std::runtime_error);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        // The first, a middle and the last float, so a check that covers only the position or
        // stops early would fail.
        for (std::size_t field : {0u, 5u, 11u}) {
            SP_SplinePointClipboardInfo::Bytes damaged = good;
            auto const bits = std::bit_cast<std::uint32_t>(bad);
            // Writes the bits from the highest byte down: for field 11 the bytes 44 to 47 get the
            // shifts 24, 16, 8 and 0.
            for (std::size_t b = 0; b < 4; ++b)
                damaged[4 * field + b] = static_cast<std::uint8_t>(bits >> (24 - 8 * b));
            EXPECT_THROW(SP_SplinePointClipboardInfo::FromBytes(damaged.data(), damaged.size()), std::runtime_error)
                << field;
        }
    }
}

TEST_F(SplinePointClipboardTest, ACopiedPointHoldsThePegsStateAtItsFrameWithTheOffsetsAdded)
{
    peg->GetAttributes().offsetEW = 100.0;
    peg->GetAttributes().offsetNS = -50.0;
    peg->GetAttributes().offsetFB = 25.0;
    // Only a Catmull point has tension, continuity and bias, so the cast must succeed before they
    // can be set.
    auto* catmull = dynamic_cast<CCatmullPoint*>(&PointAt(1));
    ASSERT_NE(catmull, nullptr);
    catmull->SetTension(0.5f);
    catmull->SetContinuity(-0.25f);
    catmull->SetBias(1.0f);
    SelectPoint(1);
    EXPECT_TRUE(StateOf(&SP_ScenePlanningToolManager::updateCopy).IsEnabled());
    EXPECT_EQ(StateOf(&SP_ScenePlanningToolManager::updateCopy).GetText(), Text("IDS_SPT_COPY_POINT"));

    manager->copy();

    // The peg's offsets are added to the point: -1000 + 100 = -900, 200 - 50 = 150 and 0 + 25 =
    // 25. Then come the tension, continuity and bias set above, four zeros, and the two scales at
    // 1.
    EXPECT_EQ(ClipboardBytes(), BigEndian({-900.0f, 150.0f, 25.0f, 0.5f, -0.25f, 1.0f, 0, 0, 0, 0, 1, 1}));
}

TEST_F(SplinePointClipboardTest, APointThatIsNoCatmullPointCopiesZeroTensionContinuityAndBias)
{
    auto& motion = peg->GetPegCommon()->GetAttributes();
    // Replaces the whole path with another kind of curve, whose points are not Catmull points. The
    // inner points of the setup go with the old path, so the test uses end point 0.
    motion.motionPath.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(-kHalfLength, 0, 0), kFrames - 1,
                                                             C3DPoint(kHalfLength, 0, 0), false));
    SelectPoint(0);
    manager->copy();
    Bytes const bytes = ClipboardBytes();
    ASSERT_EQ(bytes.size(), 48u);
    // Bytes 12 to 23 are floats 3 to 5: tension, continuity and bias. The record keeps its full
    // length, with zeros in their place.
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 24), Bytes(12, 0));
}

TEST_F(SplinePointClipboardTest, APointPastedBackOntoItselfStaysWhereItWasWhateverTheOffsets)
{
    // Copying adds the offsets, so pasting has to take them off again: x goes 1500 + 333 = 1833
    // and back to 1500. Without that, each paste would shift the point by the offsets.
    peg->GetAttributes().offsetEW = 333.0;
    peg->GetAttributes().offsetNS = -77.0;
    peg->GetAttributes().offsetFB = 12.5;
    SelectPoint(2);
    C3DPoint const before = PointAt(2);
    manager->copy();
    std::size_t const undo = UndoCount();
    EXPECT_EQ(StateOf(&SP_ScenePlanningToolManager::updatePaste).GetText(), Text("IDS_SPT_PASTE_POINT"));

    manager->paste();

    // The addition and subtraction are done on floats, so the result is compared with a small
    // tolerance.
    EXPECT_NEAR(PointAt(2).GetX(), before.GetX(), 1e-3f);
    EXPECT_NEAR(PointAt(2).GetY(), before.GetY(), 1e-3f);
    EXPECT_NEAR(PointAt(2).GetZ(), before.GetZ(), 1e-3f);
    // The paste is recorded as one step even though the point ends up where it was.
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(m_project->GetUndoRedoManager()->GetUndoLabel(), Text("IDS_SPT_PASTE_POINT"));
}

TEST_F(SplinePointClipboardTest, APlainPasteMovesThePointOnlyAndIsOneStep)
{
    // Gives the copied point's frame a scale of 2, so the clipboard carries a scale that a plain
    // paste has to ignore.
    SetScaleNSKey(3, 2.0);
    SelectPoint(1);
    manager->copy();
    SelectPoint(2);
    // Read after the key at frame 3 is set, because that key may change the curve at frame 6 too.
    double const scaleBefore = peg->GetPegScaleNSValueAt(6 + peg->GetStartFrame());
    std::size_t const undo = UndoCount();
    manager->paste();
    EXPECT_NEAR(PointAt(2).GetX(), -1000.0f, 1e-3f);
    EXPECT_NEAR(PointAt(2).GetY(), 200.0f, 1e-3f);
    EXPECT_DOUBLE_EQ(PointAt(2).GetFrame(), 6.0) << "the point keeps its frame";
    EXPECT_DOUBLE_EQ(peg->GetPegScaleNSValueAt(6 + peg->GetStartFrame()), scaleBefore);
    EXPECT_EQ(UndoCount(), undo + 1);
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    EXPECT_NEAR(PointAt(2).GetX(), 1500.0f, 1e-3f);
}

TEST_F(SplinePointClipboardTest, PasteSpecialWithOnlyNorthSouthScaleKeysThatScaleAloneAsOneStep)
{
    SetScaleNSKey(3, 2.0);
    SelectPoint(1);
    manager->copy();
    SelectPoint(2);
    int const frame = 6 + peg->GetStartFrame();
    double const ew = peg->GetPegScaleEWValueAt(frame);
    double const ns = peg->GetPegScaleNSValueAt(frame);
    // If the scale at frame 6 were already 2, the check after the paste would pass without a key
    // being set.
    ASSERT_NE(ns, 2.0);
    C3DPoint const position = PointAt(2);
    std::size_t const undo = UndoCount();

    // The setup leaves the position, rotation and both scale flags on, so the answer unticks the
    // others and keeps only this box.
    AnswerDialog({QStringLiteral("m_chScaleNS")}, true);
    manager->OnEditPasteSpecial();

    EXPECT_DOUBLE_EQ(peg->GetPegScaleNSValueAt(frame), 2.0);
    EXPECT_DOUBLE_EQ(peg->GetPegScaleEWValueAt(frame), ew);
    EXPECT_FLOAT_EQ(PointAt(2).GetX(), position.GetX()) << "the position was not chosen";
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(m_project->GetUndoRedoManager()->GetUndoLabel(), Text("IDS_SPT_PASTE_SPECIAL_COMMAND"));
    // A single undo must bring the old scale back, which shows that nothing of the paste lies
    // outside that step.
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    EXPECT_DOUBLE_EQ(peg->GetPegScaleNSValueAt(frame), ns);
}

TEST_F(SplinePointClipboardTest, CancellingPasteSpecialPastesNothing)
{
    SelectPoint(1);
    manager->copy();
    SelectPoint(2);
    std::size_t const undo = UndoCount();
    AnswerDialog({}, false);
    manager->OnEditPasteSpecial();
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(SplinePointClipboardTest, WithAnotherToolChosenAPointCannotBePasted)
{
    SelectPoint(1);
    manager->copy();
    manager->OnSceneSelectTool();
    // Selects the point again after the tool change, so that with a copied point on the clipboard
    // the other tool is the only reason left for refusing.
    SelectPoint(1);
    GUT_CmdUI const paste = StateOf(&SP_ScenePlanningToolManager::updatePaste);
    EXPECT_FALSE(paste.IsEnabled());
    EXPECT_EQ(paste.GetText(), Text("IDS_SPT_PASTE_NOTHING"));
    EXPECT_FALSE(StateOf(&SP_ScenePlanningToolManager::OnUpdateEditPasteSpecial).IsEnabled());
}

TEST_F(SplinePointClipboardTest, OnlyInnerPointsCanBeCutAndACutCopiesThenDeletes)
{
    // Points 0 and 3 are the ends of the path. They can be copied, but they cannot be cut.
    for (int end : {0, 3}) {
        SelectPoint(end);
        EXPECT_FALSE(StateOf(&SP_ScenePlanningToolManager::updateCut).IsEnabled()) << end;
        EXPECT_TRUE(StateOf(&SP_ScenePlanningToolManager::updateCopy).IsEnabled()) << end;
    }
    SelectPoint(1);
    EXPECT_EQ(StateOf(&SP_ScenePlanningToolManager::updateCut).GetText(), Text("IDS_SPT_CUT_POINT"));
    manager->cut();
    // One of the four points is gone, and the clipboard check below shows that it was copied as
    // well.
    EXPECT_EQ(PointCount(), 3);
    EXPECT_EQ(ClipboardBytes().size(), 48u);
    // The step carries the label of the cut, so the user does not see it named as a plain
    // deletion.
    EXPECT_EQ(m_project->GetUndoRedoManager()->GetUndoLabel(), Text("IDS_SPT_CUT_POINT"));
}

TEST_F(SplinePointClipboardTest, DamagedPointDataIsRefusedWithAMessageBeforeAnythingChanges)
{
    SelectPoint(1);
    C3DPoint const before = PointAt(1);
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter const setter(&messages);
    // This record has the right length and only its first float is bad, so it gets past a length
    // check and has to be refused for its value.
    Bytes nan = BigEndian({std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    for (Bytes const& damaged : {Bytes(47, 0), Bytes(49, 0), nan}) {
        PutOnClipboard(damaged);
        std::size_t const undo = UndoCount();
        manager->paste();
        // The count is taken anew for each record, so a refused paste that still left an empty
        // step would be noticed.
        EXPECT_EQ(UndoCount(), undo) << damaged.size();
        EXPECT_FLOAT_EQ(PointAt(1).GetX(), before.GetX());
    }
    // One message for each of the three records: the refusal is told to the user once and not
    // passed over in silence.
    EXPECT_EQ(messages.GetMessages().size(), 3u);
}

// --- The dialog --------------------------------------------------------------------------------------------------

namespace {

// Builds on the clipboard fixture for its peg and for the flags it resets, and works on the dialog
// object directly instead of opening it modally.
class PasteSpecialDialogTest : public SplinePointClipboardTest
{
protected:
    // Finds a box by its object name and gives null when the dialog has none of that name, so a
    // renamed box breaks the tests that use it.
    static QCheckBox* Box(CPasteSpecialDlg& dialog, char const* name)
    {
        return dialog.Dialog()->findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    static QPushButton* OK(CPasteSpecialDlg& dialog)
    {
        return dialog.Dialog()->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"))->OKButton();
    }
};

} // namespace

TEST_F(PasteSpecialDialogTest, WithEveryBoxClearedOKIsDisabledAndAcceptingDoesNothing)
{
    SP_SplinePointPasteSpec spec;
    CPasteSpecialDlg dialog(spec, peg, true, nullptr);
    // Clears whatever the remembered flags ticked. Boxes that are disabled or already clear are
    // passed over, since a click on a clear box would tick it.
    for (QCheckBox* box : dialog.Dialog()->findChildren<QCheckBox*>())
        if (box->isChecked() && box->isEnabled())
            box->click();
    EXPECT_FALSE(dialog.IsDataValid());
    EXPECT_FALSE(OK(dialog)->isEnabled());
    // Called directly, past the disabled button, so Accept itself has to check the boxes.
    dialog.Accept();
    EXPECT_FALSE(spec.motionX);
    // The flag is still true from the setup although its box is now clear.
    EXPECT_TRUE(CPasteSpecialDlg::m_shouldPasteMotionX) << "nothing is remembered from a refused OK";
    // One ticked box of any kind is enough to enable OK again.
    Box(dialog, "m_chMotionBias")->click();
    EXPECT_TRUE(OK(dialog)->isEnabled());
}

TEST_F(PasteSpecialDialogTest, CancelRemembersTheBoxesButWritesNoOptions)
{
    SP_SplinePointPasteSpec spec;
    {
        CPasteSpecialDlg dialog(spec, peg, true, nullptr);
        // This box starts ticked and the next one clear, so the two clicks change one flag in each
        // direction.
        Box(dialog, "m_chMotionEW")->click();
        Box(dialog, "m_chMotionTension")->click();
        dialog.Reject();
    }
    // The options belong to the caller and are written only on acceptance; the static flags take
    // the state of the boxes even on a cancel.
    EXPECT_FALSE(spec.tension);
    EXPECT_FALSE(CPasteSpecialDlg::m_shouldPasteMotionX);
    EXPECT_TRUE(CPasteSpecialDlg::m_shouldPasteTension);
    CPasteSpecialDlg again(spec, peg, true, nullptr);
    EXPECT_FALSE(Box(again, "m_chMotionEW")->isChecked());
    EXPECT_TRUE(Box(again, "m_chMotionTension")->isChecked());
    // Accepting the second dialog without a click writes the remembered state into the options, so
    // tension is pasted and the east-west position is not.
    again.Accept();
    EXPECT_TRUE(spec.tension);
    EXPECT_FALSE(spec.motionX);
}

TEST_F(PasteSpecialDialogTest, APointFreeInTimeOffersNoRotationPivotOrScaleAndForgetsThem)
{
    SP_SplinePointPasteSpec spec;
    // The third argument is false for a point that is not locked in time; the other tests here
    // pass true.
    CPasteSpecialDlg dialog(spec, peg, false, nullptr);
    for (char const* name : {"m_chRotationAngle", "m_chRotationPivot", "m_chScaleNS", "m_chScaleEW", "m_chScalePivot"})
        EXPECT_FALSE(Box(dialog, name)->isEnabled()) << name;
    // Creating the dialog is enough to clear these flags, since it is neither accepted nor
    // cancelled here. Rotation and both scales were on after the setup.
    EXPECT_FALSE(CPasteSpecialDlg::m_shouldPasteRotation);
    EXPECT_FALSE(CPasteSpecialDlg::m_shouldPasteScaleX);
    EXPECT_FALSE(CPasteSpecialDlg::m_shouldPasteScaleY);
    EXPECT_FALSE(CPasteSpecialDlg::m_shouldPastePivotPoint);
}

TEST_F(PasteSpecialDialogTest, ThePivotIsOfferedBesideScaleOnlyWhenThePegsPivotAppliesToScaling)
{
    // Two boxes share this one flag, and the peg's setting decides which of them shows it.
    CPasteSpecialDlg::m_shouldPastePivotPoint = true;
    for (bool scaling : {false, true}) {
        peg->GetPegCommon()->GetAttributes().pivotAppliesToScaling = scaling;
        SP_SplinePointPasteSpec spec;
        CPasteSpecialDlg dialog(spec, peg, true, nullptr);
        QCheckBox* offered = Box(dialog, scaling ? "m_chScalePivot" : "m_chRotationPivot");
        QCheckBox* other = Box(dialog, scaling ? "m_chRotationPivot" : "m_chScalePivot");
        EXPECT_TRUE(offered->isEnabled() && offered->isChecked()) << scaling;
        EXPECT_FALSE(other->isEnabled()) << scaling;
        // Unticks the box that is offered, so the accepted options show that this box, and not the
        // disabled one, decides about the pivot.
        offered->click();
        dialog.Accept();
        EXPECT_FALSE(spec.pivotPoint) << scaling;
        // Accepting has remembered the cleared box, so the flag is set again for the next pass,
        // which expects its box to start ticked.
        CPasteSpecialDlg::m_shouldPastePivotPoint = true;
    }
}
