/*
 * Lets the user edit a copy of a movie format's settings atoms. The constructor fills the lists,
 * ShowSettings moves the atoms' values into the controls, and Accept lets Store write them back
 * into the copy that GetSettings returns. Controls whose atom is missing are disabled, and Store
 * leaves missing atoms missing. The size fields are corrected through EX_MovieWriter::WrittenSize,
 * so the dialog and the writer agree on the size. For a DV stream the rate follows the codec
 * choice and is not stored.
 */
#include "app/export/EX_MovieSettingsDialog.h"

#include "app/export/EX_FormWidget.h"
#include "app/export/EX_MovieSettingsAtoms.h"
#include "app/export/EX_MovieWriter.h"
#include "app/export/EX_QuickTimeExporter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>

namespace EX_MovieSettingsDialogDetail {

constexpr char kForm[] = "forms/MovieSettings.ui";
// Store uses three fields of this atom: the codec at byte 0 (4 bytes), the depth at 8 (2) and the
// quality at 10 (4), which ends at 14.
constexpr int kSpatialSize = 14;
// The frame rate is at byte 4 and the key frame distance at 8, 4 bytes each, which ends at 12.
constexpr int kTemporalSize = 12;
constexpr int kPreviewWidth = 240;
constexpr std::uint32_t kDvNtsc = 0x64766320; // 'dvc '

// One row of the codec list. The constructor shows the rows of its own subtype and keeps the type
// as the item's data, which is what Store writes.
struct Codec
{
    unsigned long subtype;
    std::uint32_t type;
    char const* name;
};

// The codecs each format offers.
constexpr Codec kCodecs[] = {
    {0x4D6F6F56, 0x726C6520, "Animation"}, {0x4D6F6F56, 0x63766964, "Cinepak"},  {0x4D6F6F56, 0x706E6720, "PNG"},
    {0x56665720, 0x63766964, "Cinepak"},   {0x64766321, 0x64766370, "DV - PAL"}, {0x64766321, 0x64766320, "DV - NTSC"},
    {0x67726578, 0x706E6720, "PNG"},
};

template <class T> T* Find(QDialog* dialog, char const* name)
{
    return EX_FormWidget<T>(dialog, "movie settings", name);
}

using EX_MovieSettingsAtoms::Fixed;

} // namespace EX_MovieSettingsDialogDetail

EX_MovieSettingsDialog::EX_MovieSettingsDialog(unsigned long subtype, QT_AtomContainer const& settings,
                                               QImage const& preview, QWidget* parent)
    : UI_DialogController(parent, "EX_MovieSettingsDialog"), m_subtype(subtype), m_settings(settings)
{
    using namespace EX_MovieSettingsDialogDetail;
    LoadDialog(kForm, parent, true);
    QDialog* dialog = Dialog();
    m_codec = Find<QComboBox>(dialog, "m_cbCodec");
    m_depth = Find<QComboBox>(dialog, "m_cbDepth");
    m_quality = Find<QSlider>(dialog, "m_slQuality");
    m_keyFrames = Find<QLineEdit>(dialog, "m_leKeyFrames");
    m_frameRate = Find<QLineEdit>(dialog, "m_leFrameRate");
    m_width = Find<QLineEdit>(dialog, "m_leWidth");
    m_height = Find<QLineEdit>(dialog, "m_leHeight");
    m_video = Find<QCheckBox>(dialog, "m_chVideo");
    m_sound = Find<QCheckBox>(dialog, "m_chSound");
    m_preview = Find<QLabel>(dialog, "m_lbPreview");
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
    // The lists must be filled before ShowSettings, which picks the current entries by their data
    // or index.
    for (Codec const& codec : kCodecs)
        if (codec.subtype == subtype)
            m_codec->addItem(QString::fromLatin1(codec.name), QVariant::fromValue(codec.type));
    m_depth->addItem(QStringLiteral("Millions of Colors"), 24);
    m_depth->addItem(QStringLiteral("Millions of Colors+"), 32);
    // The same scale as the writer's, which clamps the quality to 0 to 0x400.
    m_quality->setRange(0, 0x400);
    m_keyFrames->setValidator(new QIntValidator(0, 9999, m_keyFrames));
    m_frameRate->setValidator(new QIntValidator(1, 120, m_frameRate));
    for (QLineEdit* size : {m_width, m_height})
        size->setValidator(new QIntValidator(1, 8192, size));
    if (!preview.isNull())
        m_preview->setPixmap(QPixmap::fromImage(preview.scaledToWidth(kPreviewWidth, Qt::SmoothTransformation)));
    // The signals are connected only after this, so filling the controls does not run the
    // handlers. ShowSettings calls the two helpers itself.
    ShowSettings();
    connect(m_codec, &QComboBox::currentIndexChanged, this, [this] {
        ShowWrittenSize();
        ShowDvRate();
    });
    for (QLineEdit* size : {m_width, m_height})
        connect(size, &QLineEdit::editingFinished, this, [this] { ShowWrittenSize(); });
}

// A DV stream runs at its standard's rate, whatever the project's: the rate field shows it and cannot change it.
void EX_MovieSettingsDialog::ShowDvRate()
{
    if (m_subtype != EX_MovieWriter::s_dvStream)
        return;
    bool const ntsc = m_codec->currentData().toUInt() == EX_MovieSettingsDialogDetail::kDvNtsc;
    // 29.97 is not a whole number, so the integer validator would count the text as unacceptable.
    m_frameRate->setValidator(nullptr);
    m_frameRate->setText(ntsc ? QStringLiteral("29.97") : QStringLiteral("25"));
    m_frameRate->setEnabled(false);
}

// The size fields show the size the chosen codec will write.
void EX_MovieSettingsDialog::ShowWrittenSize()
{
    // Disabled size fields mean the format has no size atoms, so there is nothing to correct.
    if (!m_width->isEnabled())
        return;
    // Only what WrittenSize needs is filled in. With Cinepak, 322 by 241 becomes 324 by 240,
    // because both sides go to a multiple of 4.
    EX_MovieWriter::Settings settings;
    settings.subtype = static_cast<std::uint32_t>(m_subtype);
    settings.codecType = m_codec->currentData().toUInt();
    settings.width = m_width->text().toInt();
    settings.height = m_height->text().toInt();
    // An empty or unreadable field gives 0 here and is left as typed.
    if (settings.width <= 0 || settings.height <= 0)
        return;
    EX_MovieWriter::Size const written = EX_MovieWriter::WrittenSize(settings);
    m_width->setText(QString::number(written.width));
    m_height->setText(QString::number(written.height));
}

// Each control shows its atom; a control whose atom the format lacks is disabled.
void EX_MovieSettingsDialog::ShowSettings()
{
    using namespace EX_MovieSettingsDialogDetail;
    using namespace EX_MovieSettingsAtoms;
    using Q = EX_QuickTimeExporter;
    QByteArray const* spatial = EX_MovieSettingsAtoms::Find(m_settings, Q::s_video, Q::s_spatial, kSpatialSize);
    for (QWidget* control :
         {static_cast<QWidget*>(m_codec), static_cast<QWidget*>(m_depth), static_cast<QWidget*>(m_quality)})
        control->setEnabled(spatial != nullptr);
    if (spatial) {
        // A codec this format does not offer gives -1, and the first entry is shown instead.
        int const codec = m_codec->findData(QVariant::fromValue(GetBig(*spatial, 0, 4)));
        m_codec->setCurrentIndex(codec < 0 ? 0 : codec);
        m_depth->setCurrentIndex(GetBig(*spatial, 8, 2) == 32 ? 1 : 0);
        m_quality->setValue(static_cast<int>(GetBig(*spatial, 10, 4)));
    }
    QByteArray const* temporal = EX_MovieSettingsAtoms::Find(m_settings, Q::s_video, Q::s_temporal, kTemporalSize);
    m_keyFrames->setEnabled(temporal != nullptr);
    if (temporal)
        m_keyFrames->setText(QString::number(GetBig(*temporal, 8, 4)));
    QByteArray const* rate = EX_MovieSettingsAtoms::Find(m_settings, Q::s_time, Q::s_frameRate, 4);
    m_frameRate->setEnabled(rate != nullptr);
    // The first two bytes are the whole part of the 16.16 number, so a fraction is not shown: 12.5
    // appears as 12.
    if (rate)
        m_frameRate->setText(QString::number(GetBig(*rate, 0, 2)));
    // This comes after the rate atom is shown, because for DV it must override both the text and
    // the enabled state set above.
    ShowDvRate();
    QByteArray const* width = EX_MovieSettingsAtoms::Find(m_settings, Q::s_video, Q::s_width, 4);
    QByteArray const* height = EX_MovieSettingsAtoms::Find(m_settings, Q::s_video, Q::s_height, 4);
    m_width->setEnabled(width && height);
    m_height->setEnabled(width && height);
    if (width && height) {
        m_width->setText(QString::number(GetBig(*width, 0, 2)));
        m_height->setText(QString::number(GetBig(*height, 0, 2)));
        ShowWrittenSize();
    }
    QByteArray const* video = EX_MovieSettingsAtoms::Find(m_settings, 0, Q::s_videoEnabled, 1);
    QByteArray const* sound = EX_MovieSettingsAtoms::Find(m_settings, 0, Q::s_soundEnabled, 1);
    m_video->setEnabled(video != nullptr);
    // A format without this atom shows video as on, while a missing sound atom below shows sound
    // as off.
    m_video->setChecked(!video || (*video)[0] != 0);
    m_sound->setEnabled(sound != nullptr);
    m_sound->setChecked(sound && (*sound)[0] != 0);
}

void EX_MovieSettingsDialog::Store()
{
    using namespace EX_MovieSettingsDialogDetail;
    using namespace EX_MovieSettingsAtoms;
    using Q = EX_QuickTimeExporter;
    if (QByteArray const* found = EX_MovieSettingsAtoms::Find(m_settings, Q::s_video, Q::s_spatial, kSpatialSize)) {
        // The bytes are changed in a copy of the whole atom, so the fields the dialog does not
        // show keep their values.
        QByteArray spatial = *found;
        PutBig(spatial, 0, m_codec->currentData().toUInt(), 4);
        PutBig(spatial, 8, std::uint32_t(m_depth->currentData().toInt()), 2);
        PutBig(spatial, 10, std::uint32_t(m_quality->value()), 4);
        Set(m_settings, Q::s_video, Q::s_spatial, spatial);
    }
    // A DV stream's rate is the standard's, not stored.
    int const rate = m_subtype == EX_MovieWriter::s_dvStream ? 0 : m_frameRate->text().toInt();
    if (QByteArray const* found = EX_MovieSettingsAtoms::Find(m_settings, Q::s_video, Q::s_temporal, kTemporalSize)) {
        QByteArray temporal = *found;
        PutBig(temporal, 8, std::uint32_t(std::max(0, m_keyFrames->text().toInt())), 4);
        // The rate is kept in two atoms, here and in the time atom below, and both get the same
        // 16.16 value. A rate of 0 leaves both as they were.
        if (rate > 0)
            PutBig(temporal, 4, std::uint32_t(rate) << 16, 4);
        Set(m_settings, Q::s_video, Q::s_temporal, temporal);
    }
    if (rate > 0)
        Set(m_settings, Q::s_time, Q::s_frameRate, Fixed(rate));
    int const width = m_width->text().toInt();
    int const height = m_height->text().toInt();
    // Both sides are stored or neither, so one empty field cannot leave a new width beside an old
    // height.
    if (width > 0 && height > 0) {
        Set(m_settings, Q::s_video, Q::s_width, Fixed(width));
        Set(m_settings, Q::s_video, Q::s_height, Fixed(height));
    }
    char const video = m_video->isChecked() ? 1 : 0;
    char const sound = m_sound->isChecked() ? 1 : 0;
    Set(m_settings, 0, Q::s_videoEnabled, QByteArray(&video, 1));
    Set(m_settings, 0, Q::s_soundEnabled, QByteArray(&sound, 1));
}

void EX_MovieSettingsDialog::Accept()
{
    // This comes before Store so that a size still being typed can pass through its
    // editingFinished handler first.
    InsureFocusLoss();
    Store();
    UI_DialogController::Accept();
}
