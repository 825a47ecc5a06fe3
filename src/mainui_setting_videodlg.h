#pragma once
// The local camera's preview: an OpenGL widget that is a render callback of
// the media library. Frames arrive as I420 on the library's render thread;
// the widget copies them into its own buffer and draws them on the
// user-interface thread with three one-channel textures and a YUV shader.
// Without frames for a while it shows a plain background.

#include "PreviewFrameBuffer.h"
#include "ZelRTCTypes.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QRecursiveMutex>

#include <atomic>
#include <functional>
#include <string>

class CVideoCtrl;
class QOpenGLShader;
class QOpenGLShaderProgram;

class mainui_setting_videodlg : public QOpenGLWidget, protected QOpenGLFunctions, public IZelCloudRTCVideoRenderCallback {
    Q_OBJECT
public:
    explicit mainui_setting_videodlg(QWidget* parent = nullptr);
    // Detaches from whatever hands it frames, then frees the GL objects.
    ~mainui_setting_videodlg() override;

    // Render thread: copies the frame (user id and stream type unused).
    void OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                            ZelCloudRTCVideoFrame* frame) override;
    void SetVideoSize(unsigned int width, unsigned int height);

    // Where the frames come from; the widget detaches itself before it goes.
    // Outside a meeting: the library's local preview; bPublish: the camera
    // is sent to the room too (the stop says the same).
    bool attachToLocalPreview(bool bMirror, bool bPublish = false);
    bool isOnLocalPreview() const { return m_bLocalPreview; }
    // In a meeting: the local tile record passes its camera frames on.
    void attachToTile(CVideoCtrl* pVideoCtrl);
    void detach();

    // For tests and the drawing: the copy, under the widget's lock.
    bool hasFrame() const;
    PreviewFrameBuffer::Layout frameLayout() const;
    // Copies the planes out (empty without a size).
    QByteArray planesCopy() const;
    bool isGLReady() const { return m_bGLReady; }
    // Frames refused since construction (bad sizes, no data).
    int refusedFrames() const { return m_iRefused.load(); }
    // Milliseconds since the last frame; replaceable clock for tests.
    void setClock(std::function<qint64()> fnNow) { m_fnNow = std::move(fnNow); }
    // The background check the 1500 ms timer runs.
    void checkFrameTimeout();

signals:
    void notifyRender();
    // Negative: the widget's own size, read on its thread.
    void notifyViewCenter(int iWidth, int iHeight);

public slots:
    void onRender();
    void onViewCenter(int iWidth, int iHeight);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    qint64 now() const;
    void buildYuvProgram();
    void buildBackground();
    void uploadPlane(int unit, GLuint id, const uint8_t* pData, int width, int height);

    mutable QRecursiveMutex m_mutex;   // the buffer, its size and the flag
    PreviewFrameBuffer m_buffer;
    bool m_bHasFrame = false;
    qint64 m_i64LastFrame = 0;
    QSize m_sizeView;
    int m_iTimer = 0;
    std::atomic<int> m_iRefused{0};
    std::function<qint64()> m_fnNow;

    // Where the frames come from.
    bool m_bLocalPreview = false;
    bool m_bPreviewPublish = false;
    std::string m_strTileUser;
    bool m_bTileIsLocal = false;
    bool m_bOnTile = false;

    bool m_bGLReady = false;
    QOpenGLShader* m_pVertex = nullptr;
    QOpenGLShader* m_pFragment = nullptr;
    QOpenGLShaderProgram* m_pProgram = nullptr;
    QOpenGLShaderProgram* m_pBackProgram = nullptr;
    GLuint m_texIds[3] = {0, 0, 0};
    GLuint m_texBackground = 0;
    int m_iTexY = -1;
    int m_iTexU = -1;
    int m_iTexV = -1;
};
