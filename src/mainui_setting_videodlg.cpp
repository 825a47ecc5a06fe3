/*
 * Takes I420 frames from the local preview or from a meeting tile and draws the newest one, or a
 * plain background once they stop. A frame is copied under m_mutex on the thread that delivers it;
 * signals then carry the repaint to the widget's thread, where paintGL uploads the copy under the
 * same mutex. The timer and showEvent clear the has-frame flag, which only an accepted frame sets
 * again. Attaching a source first detaches the previous one.
 */
#include "mainui_setting_videodlg.h"

#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "QGlobalData.h"

#include <QDateTime>
#include <QDebug>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLShader>
#include <QOpenGLShaderProgram>
#include <QTimerEvent>

namespace {
constexpr int kCheckMs = 1500;
// A picture stays until the first check that finds more than 2500 ms without a frame. With checks
// at 3000 and 4500 ms, a last frame from 600 ms is kept at the first (2400) and dropped at the
// second (3900).
constexpr qint64 kFrozenMs = 2500;
constexpr int kBackgroundSide = 128;
constexpr int kLogEvery = 300;

// Strip order is bottom left, bottom right, top left, top right: the first triangle runs
// counter-clockwise, so GL_CULL_FACE keeps it.
const GLfloat kVertices[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
// The first buffer row is drawn at the top.
const GLfloat kTexCoords[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
const GLfloat kBackVertices[] = {-1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

const char* kVertexSource =
    "attribute vec4 vertexIn;\n"
    "attribute vec2 textureIn;\n"
    "varying vec2 textureOut;\n"
    "void main(void)\n"
    "{\n"
    "    gl_Position = vertexIn;\n"
    "    textureOut = textureIn;\n"
    "}\n";

// mat3 takes its numbers column by column, so r = y + 1.13983 v, g = y - 0.39465 u - 0.58060 v and
// b = y + 2.03211 u. GLSL ES has no default float precision in fragment shaders, hence the guarded
// line.
const char* kFragmentSource =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 textureOut;\n"
    "uniform sampler2D tex_y;\n"
    "uniform sampler2D tex_u;\n"
    "uniform sampler2D tex_v;\n"
    "void main(void)\n"
    "{\n"
    "    vec3 yuv;\n"
    "    vec3 rgb;\n"
    "    yuv.x = texture2D(tex_y, textureOut).r;\n"
    "    yuv.y = texture2D(tex_u, textureOut).r - 0.5;\n"
    "    yuv.z = texture2D(tex_v, textureOut).r - 0.5;\n"
    "    rgb = mat3(1.0, 1.0, 1.0, 0.0, -0.39465, 2.03211, 1.13983, -0.58060, 0.0) * yuv;\n"
    "    gl_FragColor = vec4(rgb, 1.0);\n"
    "}\n";

const char* kBackVertexSource =
    "attribute vec4 vertex;\n"
    "attribute vec2 texCoord;\n"
    "varying vec2 texc;\n"
    "void main(void)\n"
    "{\n"
    "    gl_Position = vertex;\n"
    "    texc = texCoord;\n"
    "}\n";

const char* kBackFragmentSource =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform sampler2D texture;\n"
    "varying vec2 texc;\n"
    "void main(void)\n"
    "{\n"
    "    gl_FragColor = texture2D(texture, texc);\n"
    "}\n";
} // namespace

mainui_setting_videodlg::mainui_setting_videodlg(QWidget* parent) : QOpenGLWidget(parent)
{
    qInfo() << "[APP]mainui_setting_videodlg";
    // Automatic connections: signals emitted on the render thread are queued to the widget's
    // thread, where update() and size() may be called.
    connect(this, &mainui_setting_videodlg::notifyRender, this, &mainui_setting_videodlg::onRender);
    connect(this, &mainui_setting_videodlg::notifyViewCenter, this, &mainui_setting_videodlg::onViewCenter);
    m_i64LastFrame = now();
    m_iTimer = startTimer(kCheckMs, Qt::CoarseTimer);
}

mainui_setting_videodlg::~mainui_setting_videodlg()
{
    // Frames come on the render thread: nothing may hand one over once the
    // widget starts to go.
    detach();
    if (m_iTimer)
        killTimer(m_iTimer);
    // Without initializeGL there are no GL objects. With it, the context has to be current for the
    // deletions to reach them.
    if (m_bGLReady) {
        makeCurrent();
        glDeleteTextures(3, m_texIds);
        glDeleteTextures(1, &m_texBackground);
        delete m_pProgram;
        delete m_pBackProgram;
        delete m_pVertex;
        delete m_pFragment;
        doneCurrent();
    }
}

qint64 mainui_setting_videodlg::now() const { return m_fnNow ? m_fnNow() : QDateTime::currentMSecsSinceEpoch(); }

bool mainui_setting_videodlg::attachToLocalPreview(bool bMirror, bool bPublish)
{
    detach();
    m_bPreviewPublish = bPublish;
    m_bLocalPreview = RtcHelper::instance()->StartLocalPreviewEx(this, bPublish, bMirror);
    return m_bLocalPreview;
}

void mainui_setting_videodlg::attachToTile(CVideoCtrl* pVideoCtrl)
{
    detach();
    if (!pVideoCtrl)
        return;
    m_bTileIsLocal = pVideoCtrl == QGlobalData::Instance().GetLocalVideoCtrlPtr();
    m_strTileUser = pVideoCtrl->GetUserID();
    m_bOnTile = true;
    pVideoCtrl->SetVideoCallback(this);
}

void mainui_setting_videodlg::detach()
{
    if (m_bLocalPreview) {
        // Returns once no frame is being handed to this widget.
        RtcHelper::instance()->StopLocalPreviewEx(m_bPreviewPublish);
        m_bLocalPreview = false;
    }
    if (!m_bOnTile)
        return;
    m_bOnTile = false;
    // The record may be gone with its meeting; then it hands nothing over.
    QGlobalData& hub = QGlobalData::Instance();
    CVideoCtrl* tile = m_bTileIsLocal ? hub.GetLocalVideoCtrlPtr() : hub.GetVideoCtrPtrByUserID(m_strTileUser);
    // Another receiver may have taken the tile over since; its callback stays.
    if (tile && tile->GetVideoCallback() == this)
        tile->SetVideoCallback(nullptr);
    // A frame already on its way holds the frame lock while it is handed over.
    QMutexLocker wait(&CRTCRenderCallback::FrameLock());
}

void mainui_setting_videodlg::OnRenderVideoFrame(const char*, TagZelCloudRTCVideoStreamType,
                                                 ZelCloudRTCVideoFrame* frame)
{
    const char* why = nullptr;
    bool bSizeChanged = false;
    {
        QMutexLocker lock(&m_mutex);
        why = frame ? m_buffer.copyFrame(frame->data, frame->length, frame->width, frame->height, &bSizeChanged)
                    : "no frame";
        if (!why) {
            m_bHasFrame = true;
            m_i64LastFrame = now();
        }
    }
    if (why) {
        // fetch_add gives the count before this refusal, so the 1st, 301st and 601st are logged. A
        // refusal leaves m_i64LastFrame alone: a lasting run of bad frames ends in the background.
        if (m_iRefused.fetch_add(1) % kLogEvery == 0)
            qWarning() << "[APP]mainui_setting_videodlg refused a frame:" << why
                       << (frame ? QString::number(frame->width) + QLatin1Char('x') + QString::number(frame->height)
                                 : QString());
        return;
    }
    // The widget's size is read on its own thread (onViewCenter).
    if (bSizeChanged)
        emit notifyViewCenter(-1, -1);
    emit notifyRender();
}

void mainui_setting_videodlg::SetVideoSize(unsigned int w, unsigned int h)
{
    // Compared as unsigned before the casts: 4294967295 would otherwise arrive as -1.
    if (w == 0 || h == 0 || w > unsigned(PreviewFrameBuffer::kMaxSide) || h > unsigned(PreviewFrameBuffer::kMaxSide))
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_buffer.setVideoSize(int(w), int(h)))
            return;
    }
    emit notifyRender();
    emit notifyViewCenter(-1, -1);
}

bool mainui_setting_videodlg::hasFrame() const
{
    QMutexLocker lock(&m_mutex);
    return m_bHasFrame;
}

PreviewFrameBuffer::Layout mainui_setting_videodlg::frameLayout() const
{
    QMutexLocker lock(&m_mutex);
    return m_buffer.layout();
}

// Reads on from planeY(), so it relies on the planes lying in one block of layout().bytes. The
// QByteArray is a deep copy and outlives the lock.
QByteArray mainui_setting_videodlg::planesCopy() const
{
    QMutexLocker lock(&m_mutex);
    return QByteArray(reinterpret_cast<const char*>(m_buffer.planeY()), int(m_buffer.layout().bytes));
}

// update() only schedules a paint: frames arriving faster than paints are merged and the newest
// copy is drawn.
void mainui_setting_videodlg::onRender() { update(); }

void mainui_setting_videodlg::onViewCenter(int iWidth, int iHeight)
{
    QMutexLocker lock(&m_mutex);
    if (m_buffer.width() > 0 && m_buffer.height() > 0)
        m_sizeView = iWidth < 0 || iHeight < 0 ? size() : QSize(iWidth, iHeight);
}

void mainui_setting_videodlg::checkFrameTimeout()
{
    {
        QMutexLocker lock(&m_mutex);
        if (now() - m_i64LastFrame <= kFrozenMs)
            return;
        m_bHasFrame = false;
    }
    update();
}

void mainui_setting_videodlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_iTimer)
        checkFrameTimeout();
    QOpenGLWidget::timerEvent(event);
}

void mainui_setting_videodlg::showEvent(QShowEvent* event)
{
    {
        // Shown again, the widget starts with the background rather than the picture from before
        // it was hidden, until a new frame is accepted.
        QMutexLocker lock(&m_mutex);
        m_bHasFrame = false;
    }
    QOpenGLWidget::showEvent(event);
}

void mainui_setting_videodlg::resizeGL(int w, int h) { emit notifyViewCenter(w, h); }

// ---- drawing ----------------------------------------------------------------------------

void mainui_setting_videodlg::initializeGL()
{
    qInfo() << "[APP]mainui_setting_videodlg::initializeGL";
    initializeOpenGLFunctions();
    glEnable(GL_DEPTH_TEST);
    buildYuvProgram();
    glGenTextures(3, m_texIds);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_CULL_FACE);
    if (!context()->isOpenGLES())
        glEnable(GL_TEXTURE_2D);
    buildBackground();
    // Set last: paintGL() and the destructor use the programs and textures on the strength of this
    // flag.
    m_bGLReady = true;
}

void mainui_setting_videodlg::buildYuvProgram()
{
    m_pVertex = new QOpenGLShader(QOpenGLShader::Vertex, this);
    if (!m_pVertex->compileSourceCode(kVertexSource))
        qWarning() << "Vertex shader log:" << m_pVertex->log();
    m_pFragment = new QOpenGLShader(QOpenGLShader::Fragment, this);
    if (!m_pFragment->compileSourceCode(kFragmentSource))
        qWarning() << "Fragment shader log:" << m_pFragment->log();
    m_pProgram = new QOpenGLShaderProgram;
    m_pProgram->addShader(m_pVertex);
    m_pProgram->addShader(m_pFragment);
    // Attribute locations take effect at the next link, so they come before link(); uniform
    // locations can be asked for only after it.
    m_pProgram->bindAttributeLocation("vertexIn", 0);
    m_pProgram->bindAttributeLocation("textureIn", 1);
    m_pProgram->link();
    m_pProgram->bind();
    m_iTexY = m_pProgram->uniformLocation("tex_y");
    m_iTexU = m_pProgram->uniformLocation("tex_u");
    m_iTexV = m_pProgram->uniformLocation("tex_v");
    m_pProgram->release();
}

void mainui_setting_videodlg::buildBackground()
{
    qInfo() << "Cannot open the image...";
    QImage image(kBackgroundSide, kBackgroundSide, QImage::Format_RGB32);
    image.fill(QColor(QStringLiteral("#1C1F25")));
    // Format_RGBA8888 fixes the bytes in memory as R, G, B, A, which GL_RGBA with GL_UNSIGNED_BYTE
    // expects; the layout of Format_RGB32 depends on the machine's byte order.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    glGenTextures(1, &m_texBackground);
    glBindTexture(GL_TEXTURE_2D, m_texBackground);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kBackgroundSide, kBackgroundSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.constBits());
    // The default minifying filter wants mipmaps; with just level 0 loaded the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    m_pBackProgram = new QOpenGLShaderProgram;
    m_pBackProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, kBackVertexSource);
    m_pBackProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, kBackFragmentSource);
    m_pBackProgram->bindAttributeLocation("vertex", 2);
    m_pBackProgram->bindAttributeLocation("texCoord", 3);
    if (!m_pBackProgram->link())
        qWarning() << "[APP]link failed1";
    if (!m_pBackProgram->bind())
        qWarning() << "[APP]bin failed2";
    m_pBackProgram->setUniformValue("texture", 0);
    m_pBackProgram->release();
}

void mainui_setting_videodlg::uploadPlane(int unit, GLuint id, const uint8_t* pData, int w, int h)
{
    // Both formats hold one byte per pixel and deliver it in .r, the channel the shader reads.
    const GLenum format = context()->isOpenGLES() ? GL_LUMINANCE : GL_RED;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, pData);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Clamping keeps the opposite edge from bleeding in, and OpenGL ES 2 needs it for sizes that
    // aren't powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void mainui_setting_videodlg::paintGL()
{
    if (!m_bGLReady)
        return;
    // Held until the planes are uploaded, so a new frame can't overwrite them halfway.
    // glTexImage2D has read its data when it returns.
    QMutexLocker lock(&m_mutex);
    const PreviewFrameBuffer::Layout& l = m_buffer.layout();
    if (m_bHasFrame && l.width > 0 && l.height > 0) {
        // The quad is at z = 0, which is depth 0.5. A 0.5 left from the last frame would fail the
        // default GL_LESS test, so depth is cleared too.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        m_pProgram->bind();
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kVertices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
        glEnableVertexAttribArray(1);
        // The upload takes rows as packed: at the default alignment of 4, a row of 321 bytes would
        // be read as 324 and the picture would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Copy and drawing share one plane layout.
        uploadPlane(0, m_texIds[0], m_buffer.planeY(), l.width, l.height);
        uploadPlane(1, m_texIds[1], m_buffer.planeU(), l.chromaWidth, l.chromaHeight);
        uploadPlane(2, m_texIds[2], m_buffer.planeV(), l.chromaWidth, l.chromaHeight);
        glUniform1i(m_iTexY, 0);
        glUniform1i(m_iTexU, 1);
        glUniform1i(m_iTexV, 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        m_pProgram->release();
        return;
    }
    // kBackVertices lie at z = 1, which is depth 1.0 and equal to the default clear value: GL_LESS
    // would reject them. The frame branch turns the test on again.
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    m_pBackProgram->bind();
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, kBackVertices);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    glEnableVertexAttribArray(3);
    // uploadPlane() leaves unit 2 active after a frame, while the background's sampler reads unit
    // 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texBackground);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    m_pBackProgram->release();
}
