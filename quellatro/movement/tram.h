// A tram (kind 8): it runs back and forth along one of the city's eight tram lines, waits off
// the map at either end until the tram ahead of it is far enough away, and carries riders who
// name the tile where they get off. The vehicle base drives it.
#pragma once

#include <cstdint>

#include "foundation/list.h"
#include "movement/vehicle.h"

class CPerson;
struct CTramLine;

/// One person riding a tram and where it gets off.
struct CTramRider {
    CPerson* m_pRider = nullptr;
    uint8_t m_Stop = 255;  ///< tile x on a row line, tile y on a column line; 255 not named yet
};

class CTram : public CVehicle {
public:
    CTram();
    ~CTram() override;

    /// The vehicle record, then the line index.
    int Save(CBuffer& s) override;
    /// The same; the riders are not saved, so the rider counters start at 0.
    int Load(CBuffer& s) override;
    /// Stands on the position with its own kind's speed and a new id.
    void PlaceParked(const CMapPos& pos) override;
    /// Drops every rider and the stop steps at the head of the route; speeds and queue reset.
    void ResetAtDestination() override;
    /// The edge wait, the vehicle tick, the view, the riders and the turn-about at the edge.
    void Tick() override;

    /// A new city's tram on line `line` (0..3) of its family, running (dx, dy) from tile
    /// `along` of the line (tile x on a row line, tile y on a column line): east (+1, 0) or
    /// west (-1, 0) on the row line m_TramLinesY[line], south (0, +1) or north (0, -1) on the
    /// column line m_TramLinesX[line]. Joins the city's trams and the line's list of its
    /// direction, with the route [drive to the far edge; hold].
    void StartOnLine(int line, int dx, int dy, int along);

    /// 1 when the person boards (its stop not yet named); 0 off the map or with a full counter.
    int AddRider(CPerson* person);
    /// 1 when the destination lies ahead and becomes the person's stop; 0 otherwise (the
    /// rider is put off) or when the person does not ride.
    int SetRiderStop(CPerson* person, const CMapPos& destination);

    /// The line of the tram's family by its heading; null without a line.
    CTramLine* Line() const;
    /// 0 for the trams running east or north, 1 for west or south.
    int DirectionList() const;
    /// Rows run east or west; columns north or south.
    bool OnRowLine() const;
    /// Outside the map's tiles (waiting at an edge).
    bool IsOffMap() const;

    CList<CTramRider> m_Riders;  ///< owned, sorted by stop in running order
    uint8_t m_LineIndex = 4;     ///< 0..3; 4 until the tram has a line

private:
    void SortRiders();
    void DropRider(CTramRider* r);
    /// Pops the stop steps at the head of the route.
    void DropStopSteps();
    /// The tram just before it in its direction list is too close for it to leave the edge.
    bool MustWaitAtEdge() const;
    void ServeRiders();
    void TurnAbout();
};
