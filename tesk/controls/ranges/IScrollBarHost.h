#pragma once

// The owner of an embedded scroll bar: it lends the bar its element (host
// window, capture, invalidation, screen mapping) and hears of every change of
// the bar's position.

namespace tesk {

class Element;
class ScrollBarLogic;

class IScrollBarHost {
public:
    virtual Element* GetHostElement() = 0;
    virtual void OnScrollPositionChanged(ScrollBarLogic& bar) = 0;

protected:
    ~IScrollBarHost() = default;
};

}  // namespace tesk
