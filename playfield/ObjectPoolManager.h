#pragma once
// Ready-made, inactive copies of short-lived play-field objects (puffs,
// bursts, special trails, fish), reused instead of made and destroyed during
// play. A pool is known by its template's name; a pooled object's pool is the
// name of its parent folder when it is handed back. One per game, reached
// through the context's slots (ctx().slots.Get<ObjectPoolManager>()).

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Component.h"

namespace plimo {

struct ObjectPool {
    host::Object* folder = nullptr;        // holds every copy of the pool
    const host::Object* source = nullptr;  // the template
    std::deque<host::Object*> unusedList;  // idle copies, in hand-back order
};

class ObjectPoolManager : public host::Component {
public:
    static constexpr int defaultAmount = 4;
    std::vector<const host::Object*> poolList;  // templates, one pool each
    std::vector<int> poolAmount;                // pre-built copies per pool; 0 or missing = defaultAmount

    host::Object* Get(const std::string& name);
    void Free(host::Object* obj);
    bool HasPool(const std::string& name) const { return objectPoolList.count(name) > 0; }
    const ObjectPool* Pool(const std::string& name) const;

    void Start() override;

private:
    host::Routine InitObjectPool();
    host::Object* MakeCopy(ObjectPool& pool);
    std::unordered_map<std::string, ObjectPool> objectPoolList;
};

// Hands a pooled particle effect back to its pool when it has played out.
class ParticleEnd : public host::Cloneable<ParticleEnd> {
public:
    void Awake() override;
};

}  // namespace plimo
