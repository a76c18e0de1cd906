#pragma once

#include "Classes/Frame/MyDebug.h"

// A ring queue of fixed capacity with an explicit empty value, returned when there is nothing
// to give. Storage is set once; pushing and popping never allocate.
template <typename T>
class MyQueue {
  public:
    MyQueue() = default;
    MyQueue(const MyQueue&) = delete;
    MyQueue& operator=(const MyQueue&) = delete;
    ~MyQueue() { delete[] _poSlots; }

    // Sets the capacity (once; later calls change nothing) and the empty value, and fills
    // every slot with it.
    void InitData(unsigned short usCapacity, T oEmpty) {
        _oEmpty = oEmpty;
        if (!_poSlots && usCapacity > 0) {
            _poSlots = new T[usCapacity];
            _usCapacity = usCapacity;
        }
        for (unsigned short i = 0; i < _usCapacity; ++i)
            _poSlots[i] = oEmpty;
        _usHead = _usTail = _usCount = 0;
    }
    void SetEmptyData(T oEmpty) { _oEmpty = oEmpty; }

    // Stores the value at the end; a full queue logs and drops it (false).
    bool PushData(T oValue) {
        if (_usCount == _usCapacity) {
            MyDebug::Log(LogType_Manager, "MyQueue PushData Full");
            return false;
        }
        _poSlots[_usTail] = oValue;
        _usTail = static_cast<unsigned short>((_usTail + 1) % _usCapacity);
        ++_usCount;
        return true;
    }
    // Takes the oldest value; the empty value when there is none.
    T PopData() {
        if (_usCount == 0)
            return _oEmpty;
        T oValue = _poSlots[_usHead];
        _poSlots[_usHead] = _oEmpty;
        _usHead = static_cast<unsigned short>((_usHead + 1) % _usCapacity);
        --_usCount;
        return oValue;
    }
    T GetFirst() const { return _usCount == 0 ? _oEmpty : _poSlots[_usHead]; }
    T GetLast() const {
        return _usCount == 0 ? _oEmpty : _poSlots[(_usHead + _usCount - 1) % _usCapacity];
    }
    // The i-th value from the oldest; the empty value past the end.
    T GetData(unsigned short usIndex) const {
        return usIndex < _usCount ? _poSlots[(_usHead + usIndex) % _usCapacity] : _oEmpty;
    }
    // Forgets every value without ending it.
    void ClearData() {
        for (unsigned short i = 0; i < _usCapacity; ++i)
            _poSlots[i] = T();
        _usHead = _usTail = _usCount = 0;
    }

    unsigned short GetCount() const { return _usCount; }
    unsigned short GetCapacity() const { return _usCapacity; }
    bool IsEmpty() const { return _usCount == 0; }
    bool IsFull() const { return _usCount == _usCapacity; }
    T GetEmptyData() const { return _oEmpty; }

  private:
    unsigned short _usCapacity = 0;
    T* _poSlots = nullptr;
    unsigned short _usHead = 0;
    unsigned short _usTail = 0;
    unsigned short _usCount = 0;
    T _oEmpty = T();
};
