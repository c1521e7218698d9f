// A hash map whose copies share their entries: they lie in a fixed number of
// shards shared between copies, and a write copies only the shard it
// changes. Project parts that hold an entry per element or link keep them in
// one, so that the copy the undo history takes of such a part on its first
// change in a step costs the shards' count, not the project's size, while a
// look-up costs the same in a small project as in a large one.
#pragma once

#include "sim/GuidHash.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

namespace sim {

// The shard of a GUID.
inline std::size_t GuidShard(const API_Guid& guid) { return GuidHash()(guid) >> 56; }

// `ShardOf` maps a key to any number, `Hash` hashes it within its shard.
template <typename Key, typename Value, typename ShardOf, typename Hash>
class ShardedMap {
public:
    static constexpr std::size_t kShards = 256;
    using Shard = std::unordered_map<Key, Value, Hash>;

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

    // Every entry, shard by shard, in no particular order.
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
