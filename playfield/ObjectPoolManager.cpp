/*
 * Builds a pool of inactive copies for each template over many frames, then lends them out by name
 * and takes them back. Start launches the build; it, Get and Free share objectPoolList, keyed by
 * the template's name. Get takes from the front of the idle queue and Free appends to the back, so
 * the copy idle longest goes out first. A lent object must still sit under its pool's folder when
 * it is handed back.
 */
#include "playfield/ObjectPoolManager.h"

#include "host/Log.h"
#include "host/Particles.h"
#include "host/Scene.h"

namespace plimo {

void ObjectPoolManager::Start() { StartRoutine(InitObjectPool()); }

host::Object* ObjectPoolManager::MakeCopy(ObjectPool& pool) {
    return &object().scene()->Instantiate(*pool.source, pool.folder);
}

host::Routine ObjectPoolManager::InitObjectPool() {
    for (size_t i = 0; i < poolList.size(); ++i) {
        const host::Object* source = poolList[i];
        if (!source) continue;
        ObjectPool pool;
        pool.source = source;
        pool.folder = &object().AddChild(source->name);
        // Registered before its copies exist, so Get works during the build.
        objectPoolList[source->name] = pool;
        // With poolAmount {6, 0} and three templates the counts are 6, 4 and 4.
        int count = i < poolAmount.size() && poolAmount[i] != 0 ? poolAmount[i] : defaultAmount;
        for (int k = 0; k < count; ++k) {
            // The idle list must grow in the map's entry: the local pool was copied in above and
            // is not read again.
            ObjectPool& p = objectPoolList[source->name];
            host::Object* copy = MakeCopy(p);
            copy->SetActive(false);
            p.unusedList.push_back(copy);
            // One copy a frame spreads the start-up work.
            co_await host::EndOfFrame();
        }
    }
}

host::Object* ObjectPoolManager::Get(const std::string& name) {
    auto it = objectPoolList.find(name);
    if (it == objectPoolList.end()) return nullptr;
    ObjectPool& pool = it->second;
    if (pool.unusedList.empty()) return MakeCopy(pool);  // grows without limit, as the template is
    host::Object* obj = pool.unusedList.front();
    pool.unusedList.pop_front();
    obj->SetActive(true);
    return obj;
}

void ObjectPoolManager::Free(host::Object* obj) {
    if (!obj || !obj->Parent()) return;
    auto it = objectPoolList.find(obj->Parent()->name);
    // A matching folder name is not enough; comparing the pointer rejects an object under some
    // other parent of that name.
    if (it == objectPoolList.end() || it->second.folder != obj->Parent()) return;
    obj->SetActive(false);
    it->second.unusedList.push_back(obj);
}

const ObjectPool* ObjectPoolManager::Pool(const std::string& name) const {
    auto it = objectPoolList.find(name);
    return it == objectPoolList.end() ? nullptr : &it->second;
}

void ParticleEnd::Awake() {
    auto* ps = object().GetComponent<host::ParticleSystem>();
    if (!ps) {
        host::Log("ParticleEnd on '", object().name, "' without a particle system.");
        return;
    }
    host::Object* self = &object();
    host::Context* c = &ctx();
    ps->onStopped = [self, c] {
        if (ObjectPoolManager* m = c->slots.Get<ObjectPoolManager>()) m->Free(self);
    };
}

}  // namespace plimo
