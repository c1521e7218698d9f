// A map whose copies share their entries: they lie in a fixed number of
// shards shared between copies, and a write copies only the shard it
// changes. Project parts that hold an entry per element or link keep them in
// one, so that the copy the undo history takes of such a part on its first
// change in a step costs the shards' count, not the project's size.
#pragma once

#include "APIdefs_Base.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

namespace sim {

// The shard of a GUID: its bytes mixed (FNV-1a), as the host's GUIDs differ
// in a few bytes only.
inline std::size_t GuidShard(const API_Guid& guid)
{
    unsigned char bytes[sizeof(API_Guid)];
    std::memcpy(bytes, &guid, sizeof bytes);
    std::uint32_t h = 2166136261u;
    for (unsigned char b : bytes)
        h = (h ^ b) * 16777619u;
    return std::size_t(h ^ (h >> 16));
}

// `ShardOf` maps a key to any number; keys that must be found together by a
// range (the links of one element) must map to the same one.
template <typename Key, typename Value, typename ShardOf>
class ShardedMap {
public:
    static constexpr std::size_t kShards = 256;
    using Shard = std::map<Key, Value>;

    const Value* Find(const Key& key) const
    {
        const Shard* shard = shards[Index(key)].get();
        if (shard == nullptr)
            return nullptr;
        auto it = shard->find(key);
        return it == shard->end() ? nullptr : &it->second;
    }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }

    Value& operator[](const Key& key) { return Writable(Index(key))[key]; }

    void Erase(const Key& key)
    {
        const std::size_t i = Index(key);
        if (shards[i] != nullptr && shards[i]->count(key) != 0)
            Writable(i).erase(key);
    }

    // Every key with the same shard as `key`, in key order (empty if none).
    const Shard& ShardWith(const Key& key) const
    {
        static const Shard none;
        const Shard* shard = shards[Index(key)].get();
        return shard != nullptr ? *shard : none;
    }

    // Every entry, shard by shard.
    template <typename F>
    void ForEach(F&& f) const
    {
        for (const auto& shard : shards)
            if (shard != nullptr)
                for (const auto& [key, value] : *shard)
                    f(key, value);
    }

    std::size_t Size() const
    {
        std::size_t n = 0;
        for (const auto& shard : shards)
            n += shard != nullptr ? shard->size() : 0;
        return n;
    }

private:
    static std::size_t Index(const Key& key) { return ShardOf()(key) % kShards; }

    // The shard to change: made, or copied when another copy of the map shares it.
    Shard& Writable(std::size_t i)
    {
        auto& shard = shards[i];
        if (shard == nullptr)
            shard = std::make_shared<Shard>();
        else if (shard.use_count() > 1)
            shard = std::make_shared<Shard>(*shard);
        return *shard;
    }

    std::array<std::shared_ptr<Shard>, kShards> shards;
};

}  // namespace sim
