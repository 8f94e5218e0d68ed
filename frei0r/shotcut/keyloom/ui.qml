import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.12
import Shotcut.Controls 1.0 as Shotcut
import org.shotcut.qml 1.0 as Shotcut

// The file is kept under 'resource', the name MLT's project files store relative to the
// project and make whole again on loading; every slider may be keyframed.
Item {
    id: root

    // name, label, lowest and highest in percent, default in percent
    property var sliders: [['left', 'Left edge', -100, 200, 0], ['top', 'Top edge', -100, 200, 0], ['right', 'Right edge', -100, 200, 100], ['bottom', 'Bottom edge', -100, 200, 100], ['tolerance', 'Tolerance', 0, 100, 30], ['transparency', 'Transparency', 0, 100, 100], ['smoothing', 'Smoothing', 0, 100, 0]]
    property bool blockUpdate: true

    function position() {
        return Math.max(producer.position - (filter.in - producer.in), 0);
    }

    function setValue(name, percent, keyframed) {
        if (blockUpdate)
            return;
        if (keyframed)
            filter.set(name, percent / 100, position());
        else {
            filter.resetProperty(name);
            filter.set(name, percent / 100);
        }
    }

    // The sliders from the filter's values at the player's position; changing them here
    // writes nothing back.
    function setControls() {
        blockUpdate = true;
        for (var i = 0; i < sliders.length; ++i) {
            var row = sliderRows.itemAt(i);
            row.value = filter.getDouble(sliders[i][0], position()) * 100;
            row.keyframed = filter.keyframeCount(sliders[i][0]) > 0;
        }
        blockUpdate = false;
    }

    function showFile() {
        chosenFile.url = filter.get('resource');
        fileLabel.text = filter.get('resource') !== '' && chosenFile.exists() ? chosenFile.fileName : qsTr('No file chosen');
    }

    width: 400
    height: 60 + 34 * sliders.length + 80
    Component.onCompleted: {
        if (filter.isNew) {
            for (var i = 0; i < sliders.length; ++i)
                filter.set(sliders[i][0], sliders[i][4] / 100);
            filter.set('key', '#00ff00');
            filter.set('loop', 0);
            filter.set('hold', 0);
        }
        showFile();
        setControls();
        keyPicker.value = filter.get('key');
        loopBox.checked = filter.getDouble('loop') >= 0.5;
        holdBox.checked = filter.getDouble('hold') >= 0.5;
    }

    Connections {
        function onPositionChanged() {
            setControls();
        }

        target: producer
    }

    Shotcut.File {
        id: chosenFile
    }

    FileDialog {
        id: fileDialog

        modality: application.dialogModality
        selectMultiple: false
        selectFolder: false
        title: qsTr('Open a clip')
        folder: 'file:///' + settings.openPath
        nameFilters: ['Video clips (*.mp4 *.mov *.mkv *.avi *.mpg *.mpeg *.webm *.m4v *.mts)', 'All Files (*)']
        onAccepted: {
            chosenFile.url = fileDialog.fileUrl;
            settings.openPath = chosenFile.path;
            filter.set('resource', chosenFile.filePath);
            showFile();
        }
    }

    GridLayout {
        columns: 4
        anchors.fill: parent
        anchors.margins: 8

        Label {
            text: qsTr('Clip')
            Layout.alignment: Qt.AlignRight
        }

        Label {
            id: fileLabel

            Layout.columnSpan: 2
            Layout.fillWidth: true
            elide: Text.ElideMiddle
        }

        Shotcut.Button {
            text: qsTr('Open...')
            onClicked: fileDialog.open()
        }

        Repeater {
            id: sliderRows

            model: root.sliders

            delegate: RowLayout {
                property alias value: slider.value
                property alias keyframed: keyframes.checked

                Layout.columnSpan: 4
                Layout.fillWidth: true

                Label {
                    text: qsTr(modelData[1])
                    Layout.minimumWidth: 90
                    horizontalAlignment: Text.AlignRight
                }

                Shotcut.SliderSpinner {
                    id: slider

                    Layout.fillWidth: true
                    minimumValue: modelData[2]
                    maximumValue: modelData[3]
                    decimals: 1
                    suffix: ' %'
                    onValueChanged: root.setValue(modelData[0], value, keyframes.checked)
                }

                Shotcut.UndoButton {
                    onClicked: slider.value = modelData[4]
                }

                Shotcut.KeyframesButton {
                    id: keyframes

                    onToggled: {
                        if (checked) {
                            filter.clearSimpleAnimation(modelData[0]);
                            filter.set(modelData[0], slider.value / 100, root.position());
                        } else {
                            filter.resetProperty(modelData[0]);
                            filter.set(modelData[0], slider.value / 100);
                        }
                    }
                }

            }
        }

        Label {
            text: qsTr('Key colour')
            Layout.alignment: Qt.AlignRight
        }

        // Pick the key from the clip in the player (with Transparency at 0 % the clip shows
        // unkeyed): the colour as the clip arrives here, which for an H.264 clip is darker
        // than the colour it was shot with.
        Shotcut.ColorPicker {
            id: keyPicker

            Layout.columnSpan: 2
            onValueChanged: {
                if (!root.blockUpdate)
                    filter.set('key', value);
            }
        }

        Shotcut.UndoButton {
            onClicked: keyPicker.value = '#00ff00'
        }

        CheckBox {
            id: loopBox

            text: qsTr('Loop the clip')
            Layout.columnSpan: 2
            onToggled: filter.set('loop', checked ? 1 : 0)
        }

        CheckBox {
            id: holdBox

            text: qsTr('Hold its last frame')
            Layout.columnSpan: 2
            onToggled: filter.set('hold', checked ? 1 : 0)
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
