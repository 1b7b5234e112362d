#pragma once
// Undo and redo of the changes the board's tools and selection frames make to its layers.
// Commands swap a recorded state with the layer's present one, so undo and redo are the same
// exchange. A command never owns its layer and holds it weakly: a layer freed elsewhere (an
// eraser, a cleared board) turns the command into one that changes nothing.
#include "draw/u_KAVRI2DDrawDefine.h"

#include "platform/ui/Object.h"

#include <QPointF>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TKAVRI2DLayer;
class TKAVRI2DLayerPath;

// The layer as a stroke or shape with points (pen, brush, marker, line, rectangle, ellipse),
// else null.
TKAVRI2DLayerPath* KAVRIStrokeLayer(TKAVRI2DLayer* ALayer);

enum TCmdPatternType : uint8_t { cptNone = 0, cptCreate, cptMove, cptSize, cptRotate, cptDelete, cptEraser };

struct TcmdResult {
    TKAVRI2DLayer* CmdLayer = nullptr;
    TCmdPatternType cmdType = cptNone;
};

struct TKAVRICmdLayerEraserInfo {
    ui::Weak<TKAVRI2DLayer> iLayer;
    TDrawEventArray iDrawEvent;
};

class TKAVRICmdPatternClass {
public:
    explicit TKAVRICmdPatternClass(TKAVRI2DLayer* ALayer);
    virtual ~TKAVRICmdPatternClass();
    TKAVRICmdPatternClass(const TKAVRICmdPatternClass&) = delete;
    TKAVRICmdPatternClass& operator=(const TKAVRICmdPatternClass&) = delete;

    virtual void Clear() = 0;
    // Each returns the layer it changed, null when the command has none (any more).
    virtual TKAVRI2DLayer* Undo() = 0;
    virtual TKAVRI2DLayer* Redo() = 0;
    // The board was panned by ADelta scene units at zoom AZoom: a recorded place moves with it.
    virtual void Panned(QPointF ADelta, float AZoom);

    TCmdPatternType CmdPatternType() const { return FCmdPatternType; }
    void SetCmdPatternType(TCmdPatternType AValue) { FCmdPatternType = AValue; }
    // The layer while it lives.
    TKAVRI2DLayer* Layer() const { return FKAVRILayer.get(); }

protected:
    ui::Weak<TKAVRI2DLayer> FKAVRILayer;
    TCmdPatternType FCmdPatternType = cptNone;
};

class TKAVRICmdPatternCreate : public TKAVRICmdPatternClass {
public:
    explicit TKAVRICmdPatternCreate(TKAVRI2DLayer* ALayer);
    void Clear() override; // frees the layer when it still lives
    TKAVRI2DLayer* Undo() override;
    TKAVRI2DLayer* Redo() override;
};

class TKAVRICmdPatternMove : public TKAVRICmdPatternClass {
public:
    explicit TKAVRICmdPatternMove(TKAVRI2DLayer* ALayer);
    void Clear() override {}
    TKAVRI2DLayer* Undo() override { return exchange(); }
    TKAVRI2DLayer* Redo() override { return exchange(); }
    void Panned(QPointF ADelta, float AZoom) override;

private:
    TKAVRI2DLayer* exchange();
    QPointF FPosition;
    float FLeft = 0.0f;
    float FTop = 0.0f;
};

class TKAVRICmdPatternSize : public TKAVRICmdPatternClass {
public:
    explicit TKAVRICmdPatternSize(TKAVRI2DLayer* ALayer);
    void Clear() override {}
    TKAVRI2DLayer* Undo() override { return exchange(); }
    TKAVRI2DLayer* Redo() override { return exchange(); }

private:
    TKAVRI2DLayer* exchange();
    float FOrgWidth = 0.0f;
    float FOrgHeight = 0.0f;
};

class TKAVRICmdPatternRotate : public TKAVRICmdPatternClass {
public:
    explicit TKAVRICmdPatternRotate(TKAVRI2DLayer* ALayer);
    void Clear() override {}
    TKAVRI2DLayer* Undo() override { return exchange(); }
    TKAVRI2DLayer* Redo() override { return exchange(); }

private:
    TKAVRI2DLayer* exchange();
    float FRotate = 0.0f;
};

class TKAVRICmdPatternDelete : public TKAVRICmdPatternClass {
public:
    explicit TKAVRICmdPatternDelete(TKAVRI2DLayer* ALayer); // hides the layer
    void Clear() override {}
    TKAVRI2DLayer* Undo() override;
    TKAVRI2DLayer* Redo() override;
};

class TKAVRICmdPatternEraser : public TKAVRICmdPatternClass {
public:
    TKAVRICmdPatternEraser();
    void Clear() override {}
    // Both exchange every recorded point array with its layer's; they return null.
    TKAVRI2DLayer* Undo() override { return exchange(); }
    TKAVRI2DLayer* Redo() override { return exchange(); }

    // Records the layer's points before the stroke first touches it; later calls keep the first.
    void Add(TKAVRI2DLayer* ALayer);
    int32_t LayerCount() const { return int32_t(EraserInfo.size()); }

    std::vector<TKAVRICmdLayerEraserInfo> EraserInfo;

private:
    TKAVRI2DLayer* exchange();
};

// The spelling is the engine's own.
class TKAVRICmdMananger {
public:
    static constexpr std::size_t MaxUndo = 10;

    TKAVRICmdMananger();
    ~TKAVRICmdMananger();

    // Records an applied change: empties the redo list, drops the oldest step beyond ten.
    void Execute(std::unique_ptr<TKAVRICmdPatternClass> Value);
    TcmdResult Undo();
    TcmdResult Redo();
    void Clear();
    // Every recorded step, undone or not, follows a pan of the board.
    void Panned(QPointF ADelta, float AZoom);
    // The newest undo step, null when there is none.
    TKAVRICmdPatternClass* GetLast() const;
    int32_t UndoCount() const;
    int32_t RedoCount() const;

private:
    using TCmdList = std::vector<std::unique_ptr<TKAVRICmdPatternClass>>;
    TcmdResult step(TCmdList& AFrom, TCmdList& ATo, bool AUndo);

    mutable std::recursive_mutex FCriticalSection;
    TCmdList FCmdUndoList;
    TCmdList FCmdRedoList;
};
