/*
 * Keeps string keys in a bucket array of doubly linked TITEM chains, each node holding its own
 * copy of the key. Find, Insert, Set and Remove hash the key to a bucket and search that chain for
 * an equal key; Find and Insert then move the hit to the chain's head. New nodes go in at the head
 * through Add, which grows the table to 2n + 1 buckets once there are more than kMaxChainLoad keys
 * per bucket, relinking the existing nodes instead of copying them.
 */
#include "SkinUI/core/StdStringPtrMap.h"

#include <cassert>
#include <cstdlib>
#include <cwchar>

namespace SkinUI {

namespace {

// Takes the characters from the last to the first: h = h * 33 + ch.
UINT HashKey(LPCWSTR key)
{
    // For the key ab, h is 98 after b, then 98 * 33 + 97 = 3331, which with 83 buckets lands in
    // bucket 11; on long keys the sum wraps modulo 2^32.
    UINT h = 0;
    for (size_t i = wcslen(key); i > 0; --i)
        h = (h << 5) + h + static_cast<UINT>(key[i - 1]);
    return h;
}

} // namespace

// A size below kMinBuckets is raised to it; if the table cannot be allocated, the map has no
// buckets and refuses insertions.
CStdStringPtrMap::CStdStringPtrMap(int nSize) : m_aT(nullptr), m_nBuckets(0), m_nCount(0)
{
    if (nSize < kMinBuckets)
        nSize = kMinBuckets;
    Resize(nSize);
}

CStdStringPtrMap::~CStdStringPtrMap()
{
    FreeNodes();
    free(m_aT);
}

void CStdStringPtrMap::FreeNodes()
{
    for (int i = 0; i < m_nBuckets; ++i) {
        TITEM* item = m_aT[i];
        while (item) {
            TITEM* next = item->pNext;
            delete item;
            item = next;
        }
        m_aT[i] = nullptr;
    }
    m_nCount = 0;
}

void CStdStringPtrMap::Resize(int nSize)
{
    FreeNodes();
    free(m_aT);
    m_aT = nullptr;
    m_nBuckets = 0;
    if (nSize <= 0)
        return;
    m_aT = static_cast<TITEM**>(calloc(static_cast<size_t>(nSize), sizeof(TITEM*)));
    if (m_aT)
        m_nBuckets = nSize;
}

UINT CStdStringPtrMap::BucketOf(LPCWSTR key) const
{
    assert(m_nBuckets > 0);
    return HashKey(key) % static_cast<UINT>(m_nBuckets);
}

TITEM* CStdStringPtrMap::FindInBucket(UINT slot, LPCWSTR key) const
{
    for (TITEM* item = m_aT[slot]; item; item = item->pNext) {
        if (item->Key == key)
            return item;
    }
    return nullptr;
}

// Only called with a node of chain slot, so a node that is not the head always has a previous
// node.
void CStdStringPtrMap::MoveToFront(UINT slot, TITEM* item) const
{
    if (item == m_aT[slot])
        return;
    item->pPrev->pNext = item->pNext;
    if (item->pNext)
        item->pNext->pPrev = item->pPrev;
    item->pPrev = nullptr;
    item->pNext = m_aT[slot];
    m_aT[slot]->pPrev = item;
    m_aT[slot] = item;
}

// Passing optimize as false leaves the chain order, which GetAt's indices follow, unchanged.
LPVOID CStdStringPtrMap::Find(LPCWSTR key, bool optimize) const
{
    if (m_nBuckets == 0 || m_nCount == 0 || !key)
        return nullptr;
    const UINT slot = BucketOf(key);
    TITEM* item = FindInBucket(slot, key);
    if (!item)
        return nullptr;
    if (optimize)
        MoveToFront(slot, item);
    return item->Data;
}

// Returns false both when there is no table and when the key is already present; in that case its
// data is kept, unlike with Set.
bool CStdStringPtrMap::Insert(LPCWSTR key, LPVOID pData)
{
    if (m_nBuckets == 0 || !key)
        return false;
    const UINT slot = BucketOf(key);
    // A key already there stays as it is, moved to the front of its chain
    // as a look-up would move it.
    if (TITEM* item = FindInBucket(slot, key)) {
        MoveToFront(slot, item);
        return false;
    }
    Add(slot, key, pData);
    return true;
}

void CStdStringPtrMap::Add(UINT slot, LPCWSTR key, LPVOID pData)
{
    TITEM* item = new TITEM;
    item->Key = key;
    item->Data = pData;
    item->pPrev = nullptr;
    item->pNext = m_aT[slot];
    if (item->pNext)
        item->pNext->pPrev = item;
    m_aT[slot] = item;
    // With 83 buckets, the 167th key, more than 2 * 83, grows the table to 167 buckets; from 16
    // buckets the 33rd key makes 33.
    ++m_nCount;
    // The chains stay short however many keys come: a window with
    // thousands of named controls looks its names up as fast as one with
    // a few.
    if (m_nCount > kMaxChainLoad * m_nBuckets)
        Rehash(m_nBuckets * 2 + 1);
}

void CStdStringPtrMap::Rehash(int nSize)
{
    auto** table = static_cast<TITEM**>(calloc(static_cast<size_t>(nSize), sizeof(TITEM*)));
    // If the new table cannot be allocated, the nodes stay where they are, overloaded, and the
    // next Add tries again.
    if (!table)
        return;
    // Chains are moved from their tails, so each keeps its order.
    for (int bucket = 0; bucket < m_nBuckets; ++bucket) {
        TITEM* tail = m_aT[bucket];
        while (tail && tail->pNext)
            tail = tail->pNext;
        for (TITEM* item = tail; item;) {
            TITEM* previous = item->pPrev;
            // Hashes are not stored, so each key is hashed again for the new size.
            const UINT slot = HashKey(item->Key) % static_cast<UINT>(nSize);
            item->pPrev = nullptr;
            item->pNext = table[slot];
            if (item->pNext)
                item->pNext->pPrev = item;
            table[slot] = item;
            item = previous;
        }
    }
    free(m_aT);
    m_aT = table;
    m_nBuckets = nSize;
}

// Unlike Insert, a hit is not moved to the front. With no buckets, pData itself comes back rather
// than null.
LPVOID CStdStringPtrMap::Set(LPCWSTR key, LPVOID pData)
{
    if (m_nBuckets == 0 || !key)
        return pData;
    const UINT slot = BucketOf(key);
    if (TITEM* item = FindInBucket(slot, key)) {
        LPVOID old = item->Data;
        item->Data = pData;
        return old;
    }
    Add(slot, key, pData);
    return nullptr;
}

// Removing a key never shrinks the table.
bool CStdStringPtrMap::Remove(LPCWSTR key)
{
    if (m_nBuckets == 0 || m_nCount == 0 || !key)
        return false;
    UINT slot = BucketOf(key);
    for (TITEM* item = m_aT[slot]; item; item = item->pNext) {
        if (item->Key == key) {
            if (item->pPrev)
                item->pPrev->pNext = item->pNext;
            else
                m_aT[slot] = item->pNext;
            if (item->pNext)
                item->pNext->pPrev = item->pPrev;
            delete item;
            --m_nCount;
            return true;
        }
    }
    return false;
}

// Keeps the current bucket count, which growth may have raised.
void CStdStringPtrMap::RemoveAll()
{
    Resize(m_nBuckets);
}

// Walks the chains from the start on each call, so reading every key by index takes time quadratic
// in their number.
LPCWSTR CStdStringPtrMap::GetAt(int index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    int position = 0;
    for (int bucket = m_nBuckets - 1; bucket >= 0; --bucket) {
        for (TITEM* item = m_aT[bucket]; item; item = item->pNext) {
            if (position++ == index)
                return item->Key.GetData();
        }
    }
    return nullptr;
}

} // namespace SkinUI
