// CreateStreamOnHGlobal: an IStream over a global memory block.
//
// Global blocks here are fixed memory that cannot grow in place, so a stream
// made over a caller's block reads and writes within the block's size. A
// stream made without a block owns a growable buffer of its own instead.
#include <combaseapi.h>
#include <heapapi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

extern "C" const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
extern "C" const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
extern "C" const IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// A reference-counted IStream with one read/write position and a logical size. Its bytes live
// either in the caller's block or in its own vector.
class HGlobalStream final : public IStream {
public:
    // The size starts at the block's full GlobalSize, so the whole block can be read straight
    // away.
    HGlobalStream(HGLOBAL block, bool deleteOnRelease)
        : m_block(block)
        , m_deleteOnRelease(deleteOnRelease)
        , m_size(block ? GlobalSize(block) : 0)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // All three ids return the same pointer, since IStream derives from ISequentialStream,
        // which derives from IUnknown.
        if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    // The destructor is private, so the last Release is the only way to destroy the stream.
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        if (!pv)
            return STG_E_INVALIDPOINTER;
        // After a Seek past the end nothing is available. With size 10, position 8 and a request
        // for 5 bytes, 2 bytes are copied and S_FALSE is returned.
        size_t available = m_position < m_size ? m_size - m_position : 0;
        ULONG count = static_cast<ULONG>(std::min<size_t>(cb, available));
        if (count)
            std::memcpy(pv, Data() + m_position, count);
        m_position += count;
        if (pcbRead)
            *pcbRead = count;
        return count < cb ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        if (pcbWritten)
            *pcbWritten = 0;
        if (!pv)
            return STG_E_INVALIDPOINTER;
        size_t end = m_position + cb;
        // Writing past the current size first grows the storage; a caller's block can only accept
        // writes up to its GlobalSize.
        if (end > m_size && !Grow(end))
            return STG_E_MEDIUMFULL;
        if (cb)
            std::memcpy(Data() + m_position, pv, cb);
        m_position = end;
        // A write never shrinks the size; it only extends it when the write ends past it.
        m_size = std::max(m_size, end);
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        long long base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<long long>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<long long>(m_size);
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        long long target = base + move.QuadPart;
        // A target past the end is allowed; only a negative target is rejected.
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<size_t>(target);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override
    {
        // Shrinking only lowers the logical size and keeps the storage.
        if (newSize.QuadPart > m_size && !Grow(newSize.QuadPart))
            return STG_E_MEDIUMFULL;
        m_size = newSize.QuadPart;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override
    {
        if (!target)
            return STG_E_INVALIDPOINTER;
        size_t available = m_position < m_size ? m_size - m_position : 0;
        ULONG count = static_cast<ULONG>(std::min<unsigned long long>(cb.QuadPart, available));
        ULONG written = 0;
        HRESULT hr = count ? target->Write(Data() + m_position, count, &written) : S_OK;
        // The position advances by the bytes read, whatever the target reports as written.
        m_position += count;
        if (pcbRead)
            pcbRead->QuadPart = count;
        if (pcbWritten)
            pcbWritten->QuadPart = written;
        return hr;
    }
    // Writes go straight to memory, so there is nothing to commit or revert.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        // Zeroing leaves the name pointer null and every time field zero.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_size;
        stat->grfMode = STGM_READWRITE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** stream) override
    {
        if (stream)
            *stream = nullptr;
        return E_NOTIMPL;
    }

private:
    ~HGlobalStream()
    {
        if (m_block && m_deleteOnRelease)
            GlobalFree(m_block);
    }

    // The caller's block is fixed memory, so its handle is used as the byte pointer.
    unsigned char* Data() { return m_block ? static_cast<unsigned char*>(m_block) : m_owned.data(); }

    // Only a stream that owns its buffer can grow.
    bool Grow(size_t size)
    {
        // A caller's block never grows; a request succeeds only if it already fits.
        if (m_block)
            return size <= GlobalSize(m_block);
        if (size > m_owned.size())
            m_owned.resize(std::max(size, m_owned.size() * 2));
        return true;
    }

    // The count starts at 1 for the pointer that CreateStreamOnHGlobal hands out.
    std::atomic<ULONG> m_references {1};
    HGLOBAL m_block;
    bool m_deleteOnRelease;
    std::vector<unsigned char> m_owned;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace

// A null block gives a stream with its own growable buffer; fDeleteOnRelease matters only when a
// block is given.
HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm)
{
    if (!ppstm)
        return E_INVALIDARG;
    *ppstm = new HGlobalStream(hGlobal, fDeleteOnRelease != FALSE);
    return S_OK;
}
