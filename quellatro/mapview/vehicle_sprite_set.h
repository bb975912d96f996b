// The vehicle and street-furniture sprite set: per graphic its picture tables by variant,
// facing and frame, and its seats (the vehicles' doors) with their offsets and frame counts
// per facing. The definitions are read at the game start; the images come with the map views
// and go again while the management screens are up.
#pragma once

#include <cstdint>
#include <vector>

#include "map/ref_list.h"
#include "shell/sprite_bank.h"

class CBuffer;

/// One seat (a vehicle door) at one facing: its offset in sub-units and its frame count.
struct CSeatFacing {
    int8_t m_XOffset = 0;
    int8_t m_YOffset = 0;
    uint8_t m_FrameCount = 0;
    std::vector<CCountedShorts> m_Frames;  ///< image numbers per frame

    int Load(CBuffer& stream);
};

struct CVehicleSeat {
    uint8_t m_Code = 0;
    uint8_t m_FacingCount = 0;
    std::vector<CSeatFacing> m_Facings;

    int Load(CBuffer& stream);
};

struct CVehicleGraphic {
    uint8_t m_VariantCount = 0;
    /// Per variant a table per facing, whose entries are the frames' image numbers (each with
    /// the frame's byte, unused).
    std::vector<CCountedTableList> m_Variants;
    uint8_t m_SeatCount = 0;
    std::vector<CVehicleSeat> m_Seats;

    int Load(CBuffer& stream);
};

class CVehicleSpriteSet {
public:
    CVehicleSpriteSet() = default;
    /// Reads the image count, the graphic count and every graphic (no images); 0 when the file
    /// cannot be loaded, else the AND of every read.
    int LoadDefinitions(const char* fileName);
    /// The same from a stream at the file's start.
    int ReadDefinitions(CBuffer& stream);
    /// Reads the file again: the counts, every graphic (into the graphics there are), then
    /// every image with its pixels. 0 when the file cannot be loaded, else the AND of the reads.
    int Load(const char* fileName);
    /// The images part of the file; the image array and each image's pixels are made when
    /// missing. The AND of the reads.
    int LoadImages(CBuffer& stream);
    /// Frees every image and its pixels; the graphics stay. 1.
    int FreeImages();
    /// Frees the images and the graphics.
    void Free();

    /// Image n, null when it is not loaded.
    const CSpriteImage* GetImage(int n) const;

    const CVehicleGraphic* GetGraphic(int graphic) const;
    /// The variant count of a graphic (its first count byte); 0 when there is none.
    int GetVariantCount(int graphic) const;
    /// Frames of a graphic's variant at a facing; 0 when the set does not hold it.
    int GetFrameCount(int graphic, int variant, int facing) const;
    /// The image numbers of a frame of a graphic's variant at a facing; null when the set does
    /// not hold it.
    const CCountedShorts* GetFrame(int graphic, int variant, int facing, int frame) const;
    /// The seat (door) count of a graphic; 0 when there is none.
    int GetSeatCount(int graphic) const;
    /// A seat at a facing (a facing beyond the seat's count counts as facing 0); null when the
    /// graphic or seat does not exist.
    const CSeatFacing* GetSeatFacing(int graphic, int seat, int facing) const;

    int32_t m_ImageCount = 0;
    std::vector<CSpriteImage> m_Images;  ///< empty while the pixels are not loaded
    uint8_t m_GraphicCount = 0;
    std::vector<CVehicleGraphic> m_Graphics;
};
