#pragma once

// The small interfaces through which layout groups, fitters and layout elements talk. They sit
// together because none means anything without the others.
namespace engine {

// Reports the sizes a layout may give the object. A negative value means "no opinion". The
// horizontal inputs are calculated (children first) before any width is set, the vertical ones
// after every width is set.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among the elements of one object, the highest priority that has an opinion wins.
    virtual int layoutPriority() const = 0;
};

// Sets rects: first every horizontal value in the subtree (parents before children), then every
// vertical one.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets the rects of its children (layout groups).
class ILayoutGroup : public ILayoutController {};

// Sets its own rect (fitters); runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// An object that layout groups leave where it is.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

} // namespace engine
