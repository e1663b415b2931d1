#pragma once

#include "document/import/IM_Filter.h"
#include "document/scene/AS_CellIterator.h"
#include "foundation/strings/UT_String.h"
#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/fill/CColorList.h"
#include "graphics/scan/UT_TWAINListener.h"

#include <list>
#include <memory>
#include <vector>

class BM_Bitmap;
class CAnimationSetObj;
class CM_PaletteList;
class GR_VectorDrawingObj;
class IM_ColorPalette;
class PL_FileSpec;
class UT_Progress;
class UT_Rect;

// Turns pictures (image files, or the pages of a scan) into vector drawings: each picture becomes a new drawing of
// one vectorised layer in the next cell of the target's level. The picture is made grey, optionally filtered by one
// 3 x 3 kernel, thresholded, traced, smoothed and refitted to Beziers, and scaled so that its width spans the
// frame's 5000 model units with its bottom edge at y = -1875. Every stroke takes one black colour of a new import
// palette. One run is one undo step; a run that placed nothing leaves neither palette nor step.
//
// Pictures that cannot be read, or hold no pixels, are skipped and named together in one warning when the run
// ends.
class IM_BmpVectorize : public UT_TWAINListener
{
public:
    using FilterList = std::list<IM_FilterContainer::eFilter>;

    // A run over image files; the files must outlive the vectoriser.
    IM_BmpVectorize(const AS_CellIterator& target, CAnimationSetObj* animationSet,
                    const std::vector<PL_FileSpec>& files, unsigned char threshold, unsigned int filterFlags,
                    bool centreLine);
    // A run over the pages a scanner delivers (through Start, AddImage and End).
    IM_BmpVectorize(const AS_CellIterator& target, CAnimationSetObj* animationSet, unsigned char threshold,
                    unsigned int filterFlags, bool centreLine);
    ~IM_BmpVectorize() override;
    IM_BmpVectorize(const IM_BmpVectorize&) = delete;
    IM_BmpVectorize& operator=(const IM_BmpVectorize&) = delete;

    // The file run: two progress steps a file. Cancelling stops before the next picture is traced or placed.
    // Returns 1.
    int VectorizeBmp(UT_Progress& progress);

    void Start() override;
    void AddImage(BM_UncompressedBitmap* image) override;
    void End() override;
    bool Wants8bitGrayScale() const override { return true; }

    // The threshold of a percentage of 0 to 100, as the import dialogs give it.
    static unsigned char ThresholdOfPercentage(int percentage);

    // Grey, filtered and thresholded into the thresholded image; false (and nothing kept) for a picture without
    // pixels or one that cannot be made grey.
    bool IM_ProcessBwImage(const FilterList& filters, const BM_Bitmap& image);
    // One 3 x 3 pass, each neighbourhood's result written at its top-left pixel. Maps under 3 x 3 pixels are left
    // alone: the kernel would reach outside them.
    static void Convolution(const IM_FilterContainer* kernel, const BM_PixelMap<BM_PixelGray8>& source,
                            BM_PixelMap<BM_PixelGray8>& destination);
    bool ApplyThreshold(const BM_PixelMap<BM_PixelGray8>& grey);
    // Traces the thresholded image into the processed strokes.
    void Vectorize();
    // A new drawing holding the processed strokes in one layer.
    GR_VectorDrawingObj* InsertIntoDrawing();
    static void CreateFilterList(unsigned int flags, FilterList& filters);
    void ProcessVectorizedStrokes(std::vector<GR_StrokeData>& raw, std::vector<GR_StrokeData>& processed) const;
    static void CalculateBoundingBox(const std::vector<GR_StrokeData>& strokes, UT_Rect& box);

    const BM_PixelMap<BM_Pixel1>* GetThresholdedImage() const { return m_bits.get(); }
    const std::vector<GR_StrokeData>& GetProcessedStrokes() const { return m_strokes; }
    double GetScale() const { return m_scale; }
    int GetInsertedCount() const { return m_inserted; }
    bool IsCentreLine() const { return m_centreLine; }
    const IM_Filter& GetFilters() const { return m_filters; }

private:
    void CreateBWpalette();
    // Tells the palette list of the import palette and files its removal, once a run.
    void AnnouncePalette();
    // The drawing of the processed strokes into the target cell; the target moves on one frame.
    void PlaceDrawing();
    // Names the picture in the warning of the run's end: one that is no picture, or one too large to be read.
    void Refuse(const UT_String& name, bool tooLarge = false);

    std::unique_ptr<IM_ColorPalette> m_palette;
    IM_Filter m_filters;
    unsigned char m_threshold;
    const std::vector<PL_FileSpec>* m_files;
    std::unique_ptr<BM_PixelMap<BM_Pixel1>> m_bits;
    std::vector<GR_StrokeData> m_strokes;
    UT_String m_undoLabel;
    CColorList m_colors;
    CM_PaletteList* m_paletteList;
    AS_CellIterator m_target;
    CAnimationSetObj* m_animationSet;
    double m_scale = 1.0;
    unsigned int m_filterFlags;
    bool m_centreLine;
    FilterList m_filterList;
    int m_inserted = 0;
    // False when the caller gathers the run into an undo step of its own.
    bool m_ownsUndoMark = false;
    bool m_paletteAnnounced = false;
    int m_pages = 0;
    // The lines of the warning of the run's end.
    std::vector<UT_String> m_refused;
};
