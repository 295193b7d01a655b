// A rock path: the pieces one rock travelled, in order, as the engine
// reported them. Impact records, end points and distribution samples point at
// the path without owning it.
//
// A computation appends thousands of pieces to each of thousands of paths, so
// the pieces are kept coded, a few bytes each (model/PathPieceCode.h), one
// after the other: in an array of the path's own, or in the document's store
// that a computation hands each of its paths (UseStore). A piece is read out
// as a copy (GetSegment, CPathPieceReader).
#pragma once

#include <span>
#include <vector>
#include "geometry/Entity.h"
#include "model/PathPieceCode.h"
#include "model/PathSegmentStore.h"
#include "model/ResultBounds.h"
#include "model/TalusimPathSegment.h"

// One piece read out of a path: a copy, used as a pointer to it is.
class CPathPiece
{
public:
    explicit CPathPiece(const CTalusimPathSegment& piece) : m_piece(piece) {}
    const CTalusimPathSegment* operator->() const { return &m_piece; }
    const CTalusimPathSegment& operator*() const { return m_piece; }

private:
    CTalusimPathSegment m_piece;
};

class CTalusimRockPath : public CEntity
{
    DECLARE_SERIAL(CTalusimRockPath)
public:
    static constexpr int kKindId = 2105;
    // Categories of a rock path: selected by the active filter, or ordinary.
    static constexpr int kCategorySelected = 2164;
    static constexpr int kCategoryOrdinary = 2165;

    CTalusimRockPath();
    ~CTalusimRockPath() override;
    CTalusimRockPath(const CTalusimRockPath&) = delete;
    CTalusimRockPath& operator=(const CTalusimRockPath&) = delete;

    // Append one piece and widen the extents; always true.
    bool AddStraightSegment(double x0, double y0, double x1, double y1, double T, double g);
    bool AddCurvedSegment(double x0, double y0, double x1, double y1, double vx, double vy, double T,
                          double g);
    // Append a piece as it is, with every value it holds.
    void AddPiece(const CTalusimPathSegment& piece);

    // The pieces from now on go into the given store, which must outlive the
    // path's use of them (the pieces so far are moved there).
    void UseStore(CPathSegmentStore* store);

    int GetSegmentUpperBound() const { return PieceCount() - 1; }
    // Piece i, 0 <= i <= GetSegmentUpperBound(). Reading the pieces in order
    // takes one step each; going back starts again from the first.
    CPathPiece GetSegment(int i) const;
    // Bytes the path's pieces take.
    size_t GetPieceBytes() const { return Bytes().size(); }
    // What the pieces so far say about how the next one is coded.
    CPieceCodeState GetCodeState() const { return PieceCount() > 0 ? m_code : CPieceCodeState{}; }
    // The end of the last piece; (DBL_MAX, DBL_MAX) without pieces.
    CVector2D GetLastPoint() const;

    int GetFileId() const { return m_fileId; }
    void SetFileId(int id) { m_fileId = id; }

    bool IsSelectedByFilter() const { return GetCategoryId() == kCategorySelected; }

    // What a bound of the computation did to this rock; nothing for most.
    const CRockBounds& GetBounds() const { return m_bounds; }
    void SetBounds(const CRockBounds& bounds) { m_bounds = bounds; }

    // A disc still moving when its run reached the time to finish: its end
    // point is where it was then, not where it came to rest. Kept for the
    // session only; the files have no place for it.
    bool IsStillMoving() const { return m_stillMoving; }
    void SetStillMoving(bool moving) { m_stillMoving = moving; }

    void AddExportPoints(CVectorArray& points) const;
    void ExtendExtentsBySegment(const CTalusimPathSegment& segment);

    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CViewContext* pView) override;
    void get_data_tip_text(double x, double y, int n, CViewContext* pView, CString& text) override;
    bool QueryOption(CPickRequest*, CViewContext*, int) override { return false; }
    int GetExportPartCount() override { return 1; }
    bool GetExportPartPoints(int part, CVectorArray& points) override;
    COLORREF GetExportPartColour(int part) override;
    CString GetExportPartLayer(int part) override;
    bool CrossesRect(double top, double left, double bottom, double right, CViewContext* pView,
                     CWnd* pWnd) override;
    void RecalcExtents() override;

private:
    friend class CPathPieceReader;
    static constexpr size_t kInitialBytes = 512;

    // The coded pieces; none once the store they were in was emptied.
    std::span<const unsigned char> Bytes() const;
    int PieceCount() const
    {
        const bool any = m_store != nullptr ? m_store->Holds(m_place) : !m_ownBytes.empty();
        return any ? m_pieceCount : 0;
    }
    // Makes a path whose pieces are gone (none yet, or its store emptied)
    // start afresh.
    void StartIfEmpty();
    // Codes the piece (a CTalusimPathSegment or its CPathPieceValues) after
    // the others.
    template <class Piece> void Append(const Piece& piece);
    // Widens the box by a piece just appended.
    void WidenExtents(double left, double top, double right, double bottom);
    // Codes a piece from its values and widens the box by it.
    void AddValues(const CPathPieceValues& v);

    int m_fileId = 0;
    bool m_stillMoving = false;
    CRockBounds m_bounds;
    // The pieces are in the store when there is one, else in the path's own
    // array.
    CPathSegmentStore* m_store = nullptr;
    CPathSegmentPlace m_place;
    std::vector<unsigned char> m_ownBytes;
    int m_pieceCount = 0;
    // What the pieces so far say about the next one (the last one's end).
    CPieceCodeState m_code;
    // Where GetSegment last read, so that reading in order goes on from there.
    mutable struct {
        int index = -1;
        size_t offset = 0;
        CPieceCodeState state;
    } m_cursor;
};

// Reads a path's pieces in order, one copy at a time.
class CPathPieceReader
{
public:
    explicit CPathPieceReader(const CTalusimRockPath& path) : m_bytes(path.Bytes()) {}
    // The next piece; false after the last.
    bool Next(CTalusimPathSegment& piece);

private:
    std::span<const unsigned char> m_bytes;
    size_t m_at = 0;
    CPieceCodeState m_state;
};
