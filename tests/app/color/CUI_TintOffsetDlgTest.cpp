/*
 * Drives the tint dialog through its own sliders, line edits and buttons and compares the live
 * palette, as stored bytes, with a palette tinted separately here. The fixture builds the palette,
 * then keeps an untouched copy and its bytes as the reference. The dialog reports each change to
 * an owner, normally a CUI_PaletteTinter, which works on the palette in the list and on the undo
 * history. Messages go to a recorder, so tests can count them.
 */
#include "app/color/CUI_TintOffsetDlg.h"
#include "app/color/CUI_PaletteTinter.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/color/CM_TintBlendFunc.h"
#include "graphics/color/CM_TintOffsetFunc.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace CUI_TintOffsetDlgTestSupport {

using Bytes = std::vector<std::uint8_t>;

// Storing into memory gives a value that can be compared as a whole, so a change to any stored
// part of a palette shows up. The bytes are copied out because the stream ends with this function.
Bytes BodyOf(CPersistentObjBase const& object)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    object.Store(store);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Makes an independent palette by storing one and loading the bytes into another, so later changes
// to the original do not reach it.
std::unique_ptr<CM_Palette> CopyOf(CM_Palette const& palette)
{
    Bytes const bytes = BodyOf(palette);
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    // Must come between writing and loading, so that Load starts at the first byte written.
    stream.Reset();
    CPersistentStore store(stream, true);
    auto copy = std::make_unique<CM_Palette>();
    copy->Load(store);
    return copy;
}

// The palette as the tint leaves it: each colour of the untouched copy tinted into its own copy.
template <class Tint> Bytes Tinted(CM_Palette const& untouched, Tint const& tint)
{
    // The tint reads one palette and writes the other, so two copies are needed. Both come from
    // the same bytes, so equal indexes mean the same colour.
    std::unique_ptr<CM_Palette> const source = CopyOf(untouched);
    std::unique_ptr<CM_Palette> const target = CopyOf(untouched);
    for (std::size_t i = 0; i < source->GetColorCount(); ++i)
        tint(source->GetColor(i), target->GetColor(i));
    return BodyOf(*target);
}

// Keeps the text of each message and answers 1 at once, so a test never waits on a message box.
class RecordingMessages : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        m_texts.push_back(text);
        return 1;
    }
    std::vector<UT_String> m_texts;
};

class CUI_TintOffsetDlgTest : public testing::Test
{
protected:
    CUI_TintOffsetDlgTest()
    {
        m_palette = m_list.CreateNewPalette(UT_String("Skin"), UT_String("Day"));
        // An ordinary opaque colour, a half transparent one, and white and transparent black at
        // the two ends of the channel range, where an offset has no room left on one side.
        int const levels[][4] = {{200, 100, 50, 255}, {10, 20, 30, 128}, {255, 255, 255, 255}, {0, 0, 0, 0}};
        long long id = 700;
        for (auto const& level : levels) {
            auto color = std::make_unique<CM_Color>(UT_String("c"), CM_Color::kSolid, id++, true);
            color->AddColorMarker(CM_GradientData(
                0.0, CM_Rgba(static_cast<std::uint8_t>(level[0]), static_cast<std::uint8_t>(level[1]),
                             static_cast<std::uint8_t>(level[2]), static_cast<std::uint8_t>(level[3]))));
            m_palette->AddColor(std::move(color));
        }
        auto* picture = new BM_PixelMap<BM_PixelRgba32>(2, 2);
        m_palette->AddColor(std::make_unique<CM_Texture>(UT_String("paper"), picture, true, 790));
        // Both references are taken after the last colour is added; a colour added later would
        // make each comparison with them fail.
        m_untouched = CopyOf(*m_palette);
        m_before = BodyOf(*m_palette);
    }

    // Finds a widget by its object name. A name that matches nothing is recorded as a failure here
    // and null is returned; ASSERT_NE cannot be used because the function returns a value.
    template <class T> T* Control(CUI_TintOffsetDlg& dialog, char const* name)
    {
        T* control = dialog.Dialog()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    UI_OKCancelButtons* Buttons(CUI_TintOffsetDlg& dialog)
    {
        return Control<UI_OKCancelButtons>(dialog, "m_OKCancelButtons");
    }

    CM_PaletteList m_list;
    CM_Palette* m_palette = nullptr;
    std::unique_ptr<CM_Palette> m_untouched;
    Bytes m_before;
    UT_UndoRedoManager m_history;
    RecordingMessages m_messages;
    // Declared after the recorder whose address it holds, so it is destroyed first.
    UT_MsgHandlerSetter m_messageGuard{&m_messages};
};

class CUI_TintOffsetDlgOwned : public CUI_TintOffsetDlgTest
{
protected:
    // The owner sits in a derived class because it needs the palette's ID: the base constructor's
    // body has run by now and set m_palette, whereas a member of the base would be initialised
    // while that pointer was still null.
    CUI_TintOffsetDlgOwned() : m_owner(&m_list, m_palette->GetPaletteID(), &m_history, UT_String("Tint")) {}
    CUI_PaletteTinter m_owner;
};

TEST_F(CUI_TintOffsetDlgOwned, OpeningTellsTheStartValuesTwiceAndChangesNothing)
{
    // The tinter implements both dialog interfaces; the cast selects the one passed on, and with
    // it the offset or the blend form of the dialog.
    CUI_TintOffsetDlg offset(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&m_owner), m_palette);
    EXPECT_EQ(m_owner.NoticeCount(), 2);
    EXPECT_EQ(m_owner.FinalCount(), 0);
    // The start offsets are neutral, so the opening notices must leave each byte as it was.
    EXPECT_EQ(BodyOf(*m_palette), m_before);
    EXPECT_TRUE(m_history.IsUndoListEmpty());

    CUI_PaletteTinter blendOwner(&m_list, m_palette->GetPaletteID(), &m_history, UT_String("Blend"));
    CUI_TintOffsetDlg blend(nullptr, static_cast<CUI_TintBlendDlgInterface*>(&blendOwner), m_palette);
    EXPECT_EQ(blendOwner.NoticeCount(), 2);
    EXPECT_EQ(blendOwner.FinalCount(), 0);
    EXPECT_TRUE(m_history.IsUndoListEmpty());
}

TEST_F(CUI_TintOffsetDlgOwned, EverySliderStepAndKeystrokeTintsTheLivePaletteFromTheCopy)
{
    CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&m_owner), m_palette);
    // The palette is checked straight after the call, so the slider has to update the line edit
    // and the tint before setValue returns.
    Control<QSlider>(dialog, "rSlider")->setValue(40);
    EXPECT_EQ(Control<QLineEdit>(dialog, "rLineEdit")->text(), QStringLiteral("40"));
    EXPECT_EQ(BodyOf(*m_palette),
              Tinted(*m_untouched, CM_TintOffsetFunc(CM_TintOffsetParam::RgbOffsets(40, 0, 0, 0, 1.0f), false)));

    QLineEdit* green = Control<QLineEdit>(dialog, "gLineEdit");
    // Selecting the old text makes the first key replace it. The keys arrive singly, so the edit
    // passes through "-" and "-3" before "-30". Since each tint starts from the untouched copy,
    // the result is -30 and not the sum of the steps.
    green->selectAll();
    QTest::keyClicks(green, QStringLiteral("-30"));
    EXPECT_EQ(Control<QSlider>(dialog, "gSlider")->value(), -30);
    EXPECT_EQ(BodyOf(*m_palette),
              Tinted(*m_untouched, CM_TintOffsetFunc(CM_TintOffsetParam::RgbOffsets(40, -30, 0, 0, 1.0f), false)));

    Control<QSlider>(dialog, "blendingSlider")->setValue(50);
    Control<QSlider>(dialog, "alphaSlider")->setValue(-60);
    EXPECT_EQ(Control<QLineEdit>(dialog, "alphaLineEdit")->text(), QStringLiteral("-60"));
    // The blending slider counts in percent, while the offset parameter takes a fraction: 50
    // becomes 0.5.
    EXPECT_EQ(BodyOf(*m_palette),
              Tinted(*m_untouched, CM_TintOffsetFunc(CM_TintOffsetParam::RgbOffsets(40, -30, 0, -60, 0.5f), false)));
}

TEST_F(CUI_TintOffsetDlgOwned, SwitchingToHsvResetsAlphaAndBlendingAndTintsByTheHsvValues)
{
    CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&m_owner), m_palette);
    Control<QSlider>(dialog, "rSlider")->setValue(90);
    Control<QSlider>(dialog, "alphaSlider")->setValue(20);
    // Hue is set while the RGB page is still active and must take effect once the page changes.
    Control<QSlider>(dialog, "hSlider")->setValue(120);
    Control<QTabWidget>(dialog, "rgbHsvSwitch")->setCurrentIndex(1);
    EXPECT_FALSE(dialog.IsRgbMode());
    EXPECT_EQ(Control<QSlider>(dialog, "alphaSlider")->value(), 0);
    // Red keeps its 90 on the slider, yet the expected tint below holds only hue 120, with alpha 0
    // and full blending.
    EXPECT_EQ(Control<QSlider>(dialog, "rSlider")->value(), 90);
    EXPECT_EQ(BodyOf(*m_palette),
              Tinted(*m_untouched, CM_TintOffsetFunc(CM_TintOffsetParam::HsvOffsets(120.0f, 0, 0, 0, 1.0f), false)));
}

TEST_F(CUI_TintOffsetDlgOwned, CancelGivesThePaletteBackItsBytesAndOkIsOneUndoStep)
{
    {
        CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&m_owner), m_palette);
        Control<QSlider>(dialog, "rSlider")->setValue(100);
        Control<QSlider>(dialog, "alphaSlider")->setValue(-100);
        // Proves that the tint really changed the palette; without it, the check after Cancel
        // could pass with nothing to restore.
        ASSERT_NE(BodyOf(*m_palette), m_before);
        Buttons(dialog)->CancelButton()->click();
        EXPECT_EQ(dialog.Result(), 0);
    }
    EXPECT_EQ(BodyOf(*m_palette), m_before);
    EXPECT_TRUE(m_history.IsUndoListEmpty());

    {
        CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&m_owner), m_palette);
        // A new dialog starts from neutral values: the expected tint has blue 70 and nothing of
        // the red 100 and alpha -100 set before the cancel.
        Control<QSlider>(dialog, "bSlider")->setValue(70);
        Buttons(dialog)->OKButton()->click();
        EXPECT_EQ(dialog.Result(), 1);
    }
    Bytes const tinted = BodyOf(*m_palette);
    // The comparison passes true for the confirmed tint, where those made with the dialog still
    // open pass false.
    EXPECT_EQ(tinted, Tinted(*m_untouched, CM_TintOffsetFunc(CM_TintOffsetParam::RgbOffsets(0, 0, 70, 0, 1.0f), true)));
    // Opening, moving the slider and pressing OK must add up to a single step, which one Undo then
    // takes back completely.
    ASSERT_EQ(m_history.GetUndoCount(), 1u);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(BodyOf(*m_palette), m_before);
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(BodyOf(*m_palette), tinted);
}

TEST_F(CUI_TintOffsetDlgOwned, BlendReportsTheSlidersWholePercentAndTheTintWithItsAlpha)
{
    CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintBlendDlgInterface*>(&m_owner), m_palette);
    Control<QSlider>(dialog, "rSlider")->setValue(255);
    Control<QSlider>(dialog, "alphaSlider")->setValue(128);
    QLineEdit* blending = Control<QLineEdit>(dialog, "blendingLineEdit");
    blending->selectAll();
    // The blend function takes whole percent. A detour through a fraction could lose one: 0.29 *
    // 100 falls just below 29 in double arithmetic and truncates to 28.
    QTest::keyClicks(blending, QStringLiteral("29"));
    EXPECT_EQ(dialog.GetTint(), CM_Rgba(255, 0, 0, 128));
    EXPECT_EQ(BodyOf(*m_palette), Tinted(*m_untouched, CM_TintBlendFunc(CM_Rgba(255, 0, 0, 128), 29, false)));

    Buttons(dialog)->CancelButton()->click();
    EXPECT_EQ(BodyOf(*m_palette), m_before);
}

TEST_F(CUI_TintOffsetDlgOwned, LineEditsTakeExactlyTheirSlidersRange)
{
    CUI_TintOffsetDlg offset(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&m_owner), m_palette);
    CUI_TintOffsetDlg blend(nullptr, static_cast<CUI_TintBlendDlgInterface*>(&m_owner), m_palette);
    struct Range
    {
        char const* edit;
        int offsetLow, offsetHigh, blendLow, blendHigh;
    };
    // Offsets reach equally far below and above zero, whereas a blend colour starts at zero.
    // Blending is a percentage in both forms, so its limits do not differ.
    for (Range const& r : {Range{"hLineEdit", -360, 360, 0, 360}, Range{"sLineEdit", -100, 100, 0, 100},
                           Range{"vLineEdit", -100, 100, 0, 100}, Range{"rLineEdit", -255, 255, 0, 255},
                           Range{"alphaLineEdit", -255, 255, 0, 255}, Range{"blendingLineEdit", 0, 100, 0, 100}}) {
        // The cast gives null both for a missing validator and for one of another type, so the
        // assertions below catch either case.
        auto const* offsetRange = qobject_cast<QIntValidator const*>(Control<QLineEdit>(offset, r.edit)->validator());
        auto const* blendRange = qobject_cast<QIntValidator const*>(Control<QLineEdit>(blend, r.edit)->validator());
        ASSERT_NE(offsetRange, nullptr) << r.edit;
        ASSERT_NE(blendRange, nullptr) << r.edit;
        EXPECT_EQ(offsetRange->bottom(), r.offsetLow) << r.edit;
        EXPECT_EQ(offsetRange->top(), r.offsetHigh) << r.edit;
        EXPECT_EQ(blendRange->bottom(), r.blendLow) << r.edit;
        EXPECT_EQ(blendRange->top(), r.blendHigh) << r.edit;
    }
}

TEST_F(CUI_TintOffsetDlgOwned, PaletteThatCannotBeCopiedOpensNoDialogAndSaysSoOnce)
{
    CUI_TintOffsetDlg dialog(nullptr, static_cast<CUI_TintOffsetDlgInterface*>(&m_owner), nullptr);
    EXPECT_EQ(dialog.Dialog(), nullptr);
    // Exec must cope with the absent dialog and return 0, the same result as Cancel.
    EXPECT_EQ(dialog.Exec(), 0);
    EXPECT_EQ(m_owner.NoticeCount(), 0);
    // One message in total, although construction and Exec have both run.
    EXPECT_EQ(m_messages.m_texts.size(), 1u);
}

// An owner whose tint fails once the red offset passes 50.
class FailingTintOwner : public CUI_TintOffsetDlgInterface
{
public:
    explicit FailingTintOwner(CUI_PaletteTinter& tinter) : m_tinter(tinter) {}
    void OnTintOffset(CM_Palette* snapshot, CM_TintOffsetParam& param, bool final) override
    {
        // Forwards before it throws, so the palette is already tinted when the failure occurs and
        // the dialog has something to put back. The notices sent on opening carry offset 0 and
        // pass.
        m_tinter.OnTintOffset(snapshot, param, final);
        if (param.m_mode == 0 && param.IntOffset(0) > 50)
            throw std::runtime_error("no memory left");
    }
    CUI_PaletteTinter& m_tinter;
};

TEST_F(CUI_TintOffsetDlgOwned, FailureInsideTheDialogPutsThePaletteBackAndIsReportedOnce)
{
    FailingTintOwner failing(m_owner);
    CUI_TintOffsetDlg dialog(nullptr, &failing, m_palette);
    // The exception starts inside this call, as 80 is above 50. The test reaches its next line
    // only if the dialog catches it before it leaves setValue.
    Control<QSlider>(dialog, "rSlider")->setValue(80);
    EXPECT_EQ(BodyOf(*m_palette), m_before);
    EXPECT_EQ(m_messages.m_texts.size(), 1u);
}

} // namespace CUI_TintOffsetDlgTestSupport
