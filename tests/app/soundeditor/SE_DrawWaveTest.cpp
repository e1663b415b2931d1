#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "document/media/MMX_SoundBuffer.h"
#include "graphics/platform/PL_DeviceContext.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace SoundEditorTest {
namespace {

constexpr int SE_DrawWaveTest_Width = 400;
constexpr int SE_DrawWaveTest_Height = 256;
constexpr std::uint32_t SE_DrawWaveTest_Red = 0x000000ff;

// The rows of one pixel column that the waveform painted.
struct SE_DrawWaveTest_Extent
{
    int top = SE_DrawWaveTest_Height;
    int bottom = -1;
    bool Empty() const { return bottom < top; }
};

class SE_DrawWaveTest : public SoundEditorFixture
{
protected:
    // Draws clip 0 between the times into an image the size of the rectangle, at 400 pixels per second.
    QImage Draw(float start, float stop, bool twoChannels)
    {
        QImage image(SE_DrawWaveTest_Width, SE_DrawWaveTest_Height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PL_DeviceContext dc(&painter);
        m_model.DrawWave(0, dc, 400.0f, UT_Point(0, 0), UT_Size(SE_DrawWaveTest_Width, SE_DrawWaveTest_Height), start,
                         stop, SE_DrawWaveTest_Red, twoChannels);
        return image;
    }

    // The painted rows of a column between two rows.
    static SE_DrawWaveTest_Extent Painted(QImage const& image, int x, int fromRow, int toRow)
    {
        SE_DrawWaveTest_Extent extent;
        for (int y = fromRow; y < toRow; ++y) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                extent.top = std::min(extent.top, y);
                extent.bottom = std::max(extent.bottom, y);
            }
        }
        return extent;
    }

    // The rows of the image that hold any paint.
    static std::vector<int> PaintedRows(QImage const& image)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
};

TEST_F(SE_DrawWaveTest, ASoundWithoutWaveformShowsFlatLinesOnePerChannel)
{
    struct Case
    {
        char const* sound;
        bool twoChannels;
        std::vector<int> rows;
    };
    for (Case const& c :
         {Case{"stereo1.wav", false, {64, 192}}, Case{"sine4.wav", false, {128}}, Case{"sine4.wav", true, {64, 192}}}) {
        AddClip(c.sound, 0, 24, 0, 1);
        ASSERT_FALSE(m_model.GetSoundBuffer(0)->IsDisplayable());
        QImage const image = Draw(0, 1, c.twoChannels);
        EXPECT_EQ(PaintedRows(image), c.rows) << c.sound << " " << c.twoChannels;
        for (int row : c.rows) {
            EXPECT_EQ(image.pixel(0, row), qRgb(255, 0, 0));
            EXPECT_EQ(image.pixel(SE_DrawWaveTest_Width - 1, row), qRgb(255, 0, 0));
        }
        m_model.EraseSoundBuffer(0);
    }
}

TEST_F(SE_DrawWaveTest, AWaveformWithoutPairsShowsTheCentreLineInsteadOfDividingByZero)
{
    AddClip("sine4.wav", 0, 24, 0, 1);
    m_model.GetSoundBuffer(0)->GetSoundData()->SetWFFData(std::make_unique<MMX_SoundData::WaveForm>());
    ASSERT_TRUE(m_model.GetSoundBuffer(0)->IsDisplayable());
    EXPECT_EQ(PaintedRows(Draw(0, 1, false)), std::vector<int>{128});
}

// Each pixel column must show the smallest and the largest of the pairs that fall in it. The polyline also joins
// neighbouring columns, so a column may show paint up to its neighbours' extremes, and no further.
TEST_F(SE_DrawWaveTest, EveryPixelColumnShowsTheExtremesOfItsPairs)
{
    struct Case
    {
        char const* sound;
        bool firstChannel;
        int centre;
        double scale;
        int fromRow, toRow;
    };
    for (Case const& c : {Case{"sine4.wav", true, 128, 1.0, 0, 256}, Case{"stereo1.wav", true, 64, 0.5, 0, 128},
                          Case{"stereo1.wav", false, 192, 0.5, 128, 256}}) {
        SCOPED_TRACE(std::string(c.sound) + (c.firstChannel ? " first" : " second"));
        AddClip(c.sound, 0, 24, 0, 1);
        MMX_SoundBuffer* buffer = m_model.GetSoundBuffer(0);
        ASSERT_TRUE(buffer->ComputeWaveForm(nullptr));
        MMX_SoundBuffer::WaveFormRange pairs;
        float span = 0;
        bool stereo = false;
        ASSERT_TRUE(buffer->GetWaveFormAmplitude(pairs, 0.0f, 0.75f, span, stereo));
        ASSERT_GT(pairs.second - pairs.first, 1000);

        // The rows each column's pairs reach, stepping as many pixels a pair as the rectangle's time span asks.
        std::map<int, SE_DrawWaveTest_Extent> expected;
        double const step = 400.0 * span / static_cast<double>(pairs.second - pairs.first);
        double x = 0;
        for (auto pair = pairs.first; pair != pairs.second && x < SE_DrawWaveTest_Width; ++pair, x += step) {
            int const value = c.firstChannel ? pair->first : pair->second;
            int const row = static_cast<int>(value * c.scale + c.centre);
            SE_DrawWaveTest_Extent& extent = expected[static_cast<int>(x)];
            extent.top = std::min(extent.top, row);
            extent.bottom = std::max(extent.bottom, row);
        }
        expected[0].top = std::min(expected[0].top, c.centre); // the line starts on the centre
        expected[0].bottom = std::max(expected[0].bottom, c.centre);
        int const lastColumn = expected.rbegin()->first;
        ASSERT_GE(lastColumn, 290);

        QImage const image = Draw(0.0f, 0.75f, false);
        // The last column is only reached by the line to it; its own extremes are drawn with the next pair's.
        for (int column = 0; column < lastColumn; ++column) {
            SE_DrawWaveTest_Extent const want = expected[column];
            SE_DrawWaveTest_Extent const seen = Painted(image, column, c.fromRow, c.toRow);
            ASSERT_FALSE(seen.Empty()) << column;
            EXPECT_LE(seen.top, want.top) << column;
            EXPECT_GE(seen.bottom, want.bottom) << column;
            int reachTop = want.top;
            int reachBottom = want.bottom;
            for (int neighbour : {column - 1, column + 1}) {
                if (expected.count(neighbour)) {
                    reachTop = std::min(reachTop, expected[neighbour].top);
                    reachBottom = std::max(reachBottom, expected[neighbour].bottom);
                }
            }
            EXPECT_GE(seen.top, reachTop) << column;
            EXPECT_LE(seen.bottom, reachBottom) << column;
        }
        for (int column = lastColumn + 2; column < SE_DrawWaveTest_Width; ++column)
            EXPECT_TRUE(Painted(image, column, c.fromRow, c.toRow).Empty()) << column;
        m_model.EraseSoundBuffer(0);
    }
}

} // namespace
} // namespace SoundEditorTest
